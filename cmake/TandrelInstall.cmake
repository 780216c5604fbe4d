# The installed tree: bin/Tandrel and bin/TDHelper, the Info.plist beside bin/ that both read their
# versions from, and the helper's systemd units. The prefix is /opt/tandrel unless one is given,
# the folder the helper's service unit starts it from.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "/opt/tandrel" CACHE PATH "Install prefix" FORCE)
endif()

configure_file("${CMAKE_SOURCE_DIR}/Packaging/Info.plist.in" "${CMAKE_BINARY_DIR}/generated/Info.plist" @ONLY)
foreach(program Tandrel TDHelper)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION bin)
  endif()
endforeach()
install(FILES "${CMAKE_BINARY_DIR}/generated/Info.plist" DESTINATION .)
install(DIRECTORY "${CMAKE_SOURCE_DIR}/Packaging/systemd/" DESTINATION lib/systemd/system)
