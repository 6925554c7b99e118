# hc_bench_net: how long one HttpClient::poll() takes while 1 MiB arrives from a
# loopback server. Included by bench/CMakeLists.txt.
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)
endif()
add_executable(hc_bench_net ${CMAKE_CURRENT_LIST_DIR}/net_bench.cpp)
target_include_directories(hc_bench_net PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tests)
target_link_libraries(hc_bench_net PRIVATE hc_runtime PkgConfig::HTTPLIB)
