# The build's configuration: cache variables written into one generated header,
# <build>/generated/TDConfiguration/BuildConfiguration.hpp, that the interface target
# TDConfiguration puts on the include path. The defaults can do no harm: hosts under .invalid, a
# public key whose private half nobody holds, and an access token that says it is a placeholder.

set(TD_WEB_HOST "www.corvane.invalid" CACHE STRING "Host of the maker's web server (version list, help pages)")
set(TD_BACKEND_HOST "backend.corvane.invalid" CACHE STRING "Host of the maker's hosted backend (submissions)")
# 8 * P for the first point P that SHA-256("Tandrel placeholder feed key " + one byte counting from
# 0) encodes: a key of the prime-order group whose private key is unknown.
set(TD_FEED_PUBLIC_KEY "WrcdpQ5hdbr6rdYm8T25QKXauI7iI2rsKdkhnrClv4I="
    CACHE STRING "Raw Ed25519 public key of the version list, standard base64 (44 characters)")
set(TD_BACKEND_ANON_KEY
    "eyJhbGciOiJub25lIiwidHlwIjoiSldUIn0.eyJyb2xlIjoiYW5vbiIsIm5vdGUiOiJwbGFjZWhvbGRlciwgbm90IGEgY3JlZGVudGlhbCJ9.AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    CACHE STRING "Anonymous access token of the hosted backend (a JSON web token)")

foreach(variable TD_WEB_HOST TD_BACKEND_HOST)
  if(NOT ${variable} MATCHES "^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$")
    message(FATAL_ERROR "${variable} must be a host name, not '${${variable}}'")
  endif()
endforeach()
string(LENGTH "${TD_FEED_PUBLIC_KEY}" feed_key_length)
if(NOT feed_key_length EQUAL 44 OR NOT TD_FEED_PUBLIC_KEY MATCHES "^[A-Za-z0-9+/]+[AEIMQUYcgkosw048]=$")
  message(FATAL_ERROR "TD_FEED_PUBLIC_KEY must be 32 bytes in standard base64 (44 characters)")
endif()
if(NOT TD_BACKEND_ANON_KEY MATCHES "^[A-Za-z0-9_-]+[.][A-Za-z0-9_-]+[.][A-Za-z0-9_-]+$")
  message(FATAL_ERROR "TD_BACKEND_ANON_KEY must be a JSON web token (three base64url sections)")
endif()

configure_file("${CMAKE_SOURCE_DIR}/cmake/BuildConfiguration.hpp.in"
               "${CMAKE_BINARY_DIR}/generated/TDConfiguration/BuildConfiguration.hpp" @ONLY)
add_library(TDConfiguration INTERFACE)
target_include_directories(TDConfiguration INTERFACE "${CMAKE_BINARY_DIR}/generated")
