# Helpers that declare the module libraries, their executables, one test executable per module
# and the benchmarks. Sources are picked up by folder and its subfolders, so adding a file needs no
# edit here; a module whose folder holds no sources yet is skipped.

set(TD_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wconversion -Wimplicit-fallthrough)

function(td_warnings target)
  target_compile_options(${target} PRIVATE ${TD_WARNINGS})
endfunction()

# td_module(NAME DEPENDS dep...): a static library from Sources/NAME/*.cpp.
function(td_module name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/Sources")
  foreach(dependency ${ARG_DEPENDS})
    # A module that has no sources yet is no dependency yet.
    if(TARGET ${dependency} OR NOT dependency MATCHES "^TD")
      target_link_libraries(${name} PUBLIC ${dependency})
    endif()
  endforeach()
  td_warnings(${name})
endfunction()

# td_executable(NAME FOLDER folder DEPENDS dep...): a program from Sources/folder/*.cpp.
function(td_executable name)
  cmake_parse_arguments(ARG "" "FOLDER" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FOLDER}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/Sources")
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
  td_warnings(${name})
endfunction()

# td_tests(NAME DEPENDS dep...): a GoogleTest executable from Tests/NAME/*.cpp, registered with CTest.
function(td_tests name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp")
  if(NOT sources)
    return()
  endif()
  foreach(dependency ${ARG_DEPENDS})
    if(NOT TARGET ${dependency})
      return()
    endif()
  endforeach()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/Tests")
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} TDTestSupport GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TD_BINARY_DIR="${CMAKE_BINARY_DIR}")
  td_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()

# td_fuzz_target(NAME SOURCE file DEPENDS dep...): a fuzz target, a LLVMFuzzerTestOneInput in
# Fuzz/<file> with its seed corpus in Fuzz/corpus/NAME (and libFuzzer tokens in
# Fuzz/dictionaries/NAME.dict, if any). With TD_FUZZ (clang) it is the libFuzzer program
# fuzz/fuzz-NAME of the build folder, built by the target `fuzzers`; otherwise a program that runs
# the seed corpus once, registered with CTest as FuzzCorpus.NAME.
function(td_fuzz_target name)
  cmake_parse_arguments(ARG "" "SOURCE" "DEPENDS" ${ARGN})
  foreach(dependency ${ARG_DEPENDS})
    if(NOT TARGET ${dependency})
      return()
    endif()
  endforeach()
  if(TD_FUZZ)
    set(program fuzz-${name})
    add_executable(${program} ${ARG_SOURCE})
    target_link_options(${program} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
    add_dependencies(fuzzers ${program})
  else()
    set(program fuzz-${name}-replay)
    add_executable(${program} ${ARG_SOURCE} ReplayMain.cpp)
    add_test(NAME FuzzCorpus.${name} COMMAND ${program} "${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name}")
  endif()
  target_include_directories(${program} PRIVATE "${CMAKE_SOURCE_DIR}/Sources")
  target_link_libraries(${program} PRIVATE ${ARG_DEPENDS})
  td_warnings(${program})
endfunction()
