# Links the tests to the content server binary and to the loopback test server.
# Safe to include more than once.
get_property(hc_content_server_wired GLOBAL PROPERTY HC_CONTENT_SERVER_WIRED)
if(NOT hc_content_server_wired AND TARGET hc_tests AND TARGET hidden-cats-content-server)
  set_property(GLOBAL PROPERTY HC_CONTENT_SERVER_WIRED TRUE)
  if(NOT TARGET PkgConfig::HTTPLIB)
    pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)
  endif()
  target_link_libraries(hc_tests PRIVATE PkgConfig::HTTPLIB)
  target_compile_definitions(hc_tests PRIVATE
    HC_CONTENT_SERVER_PATH="$<TARGET_FILE:hidden-cats-content-server>")
  add_dependencies(hc_tests hidden-cats-content-server)
endif()
