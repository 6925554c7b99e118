# hc_bench_modules: the frames of a stage visit that downloads, checks, stores and
# loads a 1 MiB module from a loopback server, and the stage host's per-frame
# signal watch with no signal waiting. Included by bench/CMakeLists.txt.
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)
endif()
add_executable(hc_bench_modules ${CMAKE_CURRENT_LIST_DIR}/modules_bench.cpp)
target_include_directories(hc_bench_modules PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tests)
target_link_libraries(hc_bench_modules PRIVATE hc_game hc_headless PkgConfig::HTTPLIB)
target_compile_definitions(hc_bench_modules PRIVATE
  HC_HOSTILE_MODULES_DIR="${CMAKE_CURRENT_LIST_DIR}/../tests/fixtures/hostile-modules")
