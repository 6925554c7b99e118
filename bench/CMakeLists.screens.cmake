# Every screen's draw list through the renderer and through pixman, side by side;
# built only where pixman's development files are installed (the bench alone uses it).
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(HC_PIXMAN QUIET IMPORTED_TARGET pixman-1)
endif()
if(HC_PIXMAN_FOUND)
  add_executable(hc_bench_screens ${CMAKE_CURRENT_LIST_DIR}/screens_bench.cpp)
  target_link_libraries(hc_bench_screens PRIVATE hc_game hc_headless PkgConfig::HC_PIXMAN)
endif()
