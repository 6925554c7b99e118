# Presenting the stage through SDL's software renderer in a large window; needs a
# display when run (scripts/desktop-figures.sh runs it under Xvfb).
add_executable(hc_bench_present ${CMAKE_CURRENT_LIST_DIR}/present_bench.cpp)
target_link_libraries(hc_bench_present PRIVATE hc_sdl PkgConfig::SDL2)
