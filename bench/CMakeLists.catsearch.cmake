# The cat search's benchmark: one frame with the loupe running, and a whole
# headless game of 54 finds; included from bench/CMakeLists.txt.
add_executable(hc_bench_catsearch ${CMAKE_CURRENT_LIST_DIR}/catsearch_bench.cpp)
target_link_libraries(hc_bench_catsearch PRIVATE hc_game hc_headless)
