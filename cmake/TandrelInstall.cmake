# The installed tree: bin/Tandrel and bin/TDHelper, the web-engine module in lib/tandrel, the
# Info.plist beside bin/ that both read their versions from, the helper's systemd units, and the
# desktop entry with its icon. The prefix is /opt/tandrel unless one is given.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "/opt/tandrel" CACHE PATH "Install prefix" FORCE)
endif()

configure_file("${CMAKE_SOURCE_DIR}/Packaging/Info.plist.in" "${CMAKE_BINARY_DIR}/generated/Info.plist" @ONLY)
foreach(program Tandrel TDHelper)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION bin)
  endif()
endforeach()
if(TARGET TandrelNotesWeb)
  install(TARGETS TandrelNotesWeb LIBRARY DESTINATION lib/tandrel)
endif()
install(FILES "${CMAKE_BINARY_DIR}/generated/Info.plist" DESTINATION .)
# The service starts the helper of the installed tree.
configure_file("${CMAKE_SOURCE_DIR}/Packaging/systemd/studio.corvane.tandrel.helper.service.in"
  "${CMAKE_BINARY_DIR}/generated/studio.corvane.tandrel.helper.service" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/generated/studio.corvane.tandrel.helper.service"
  "${CMAKE_SOURCE_DIR}/Packaging/systemd/studio.corvane.tandrel.helper.socket"
  DESTINATION lib/systemd/system)
# The desktop's launcher entry and its icon.
configure_file("${CMAKE_SOURCE_DIR}/Packaging/desktop/studio.corvane.tandrel.desktop.in"
  "${CMAKE_BINARY_DIR}/generated/studio.corvane.tandrel.desktop" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/generated/studio.corvane.tandrel.desktop" DESTINATION share/applications)
install(FILES "${CMAKE_SOURCE_DIR}/Packaging/desktop/studio.corvane.tandrel.svg"
  DESTINATION share/icons/hicolor/scalable/apps)
