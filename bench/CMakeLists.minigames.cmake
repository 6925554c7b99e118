# One frame of the clicker and of the wheel, headless; included from bench/CMakeLists.txt.
add_executable(hc_bench_minigames ${CMAKE_CURRENT_LIST_DIR}/minigames_bench.cpp)
target_link_libraries(hc_bench_minigames PRIVATE hc_game hc_headless)
