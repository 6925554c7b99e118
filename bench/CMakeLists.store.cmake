# The store's flush benchmark; included from bench/CMakeLists.txt.
add_executable(hc_bench_store ${CMAKE_CURRENT_LIST_DIR}/store_bench.cpp)
target_link_libraries(hc_bench_store PRIVATE hc_runtime)
