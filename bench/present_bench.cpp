// Presenting the 960 x 540 stage in a window of the given size with SDL's software
// renderer, as the desktop does on a machine without a GPU: the whole stage
// uploaded, scaled into the window and presented; a frame where one small
// rectangle changed; and that rectangle alone scaled and sent, as the desktop
// does at a whole multiple of the stage's size. Needs a display (a virtual one will do):
// hc_bench_present [width height [frames]]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchTiming.h"

#include "runtime/gfx/Bitmap.h"

namespace {
using hcbench::Clock;
using hcbench::ms;
}  // namespace

int main(int argc, char** argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 1920, height = argc > 2 ? std::atoi(argv[2]) : 1080;
    const int frames = argc > 3 ? std::max(10, std::atoi(argv[3])) : 300;
    // The window's pixels straight to the display, as the desktop keeps them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("no display: %s\n", SDL_GetError());
        return 0;
    }
    SDL_Window* window = SDL_CreateWindow("present", 0, 0, width, height, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        std::printf("no software renderer: %s\n", SDL_GetError());
        return 0;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_RenderSetLogicalSize(renderer, 960, 540);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, 960, 540);
    rt::Bitmap stage(960, 540);
    for (int y = 0; y < 540; ++y)
        for (int x = 0; x < 960; ++x) stage.setPixel(x, y, rt::Color{uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255});
    const rt::Bitmap& pixels = stage;

    auto run = [&](bool whole, bool clear) {
        std::vector<double> times;
        for (int i = 0; i < frames; ++i) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            const auto t0 = Clock::now();
            if (whole) {
                SDL_UpdateTexture(texture, nullptr, pixels.data(), pixels.stride());
            } else {
                // A button's worth of change, as a tween on the menu makes.
                SDL_Rect r{400 + i % 40, 300, 120, 40};
                SDL_UpdateTexture(texture, &r, pixels.row(r.y) + size_t(r.x) * 4, pixels.stride());
            }
            if (clear) {
                SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
                SDL_RenderClear(renderer);
            }
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
            times.push_back(ms(t0, Clock::now()));
        }
        return times;
    };
    char label[160];
    for (SDL_ScaleMode mode : {SDL_ScaleModeLinear, SDL_ScaleModeNearest}) {
        SDL_SetTextureScaleMode(texture, mode);
        const char* how = mode == SDL_ScaleModeLinear ? "linear" : "nearest";
        for (bool clear : {true, false}) {
            const char* bars = clear ? "bars cleared" : "no clear";
            std::snprintf(label, sizeof label, "present %dx%d software, %s, %s, whole stage uploaded", width, height, how,
                          bars);
            hcbench::printSpread(label, run(true, clear));
            std::snprintf(label, sizeof label, "present %dx%d software, %s, %s, a 120x40 rectangle", width, height, how,
                          bars);
            hcbench::printSpread(label, run(false, clear));
        }
    }
    // As the desktop presents at a whole multiple of the stage: only the changed
    // rectangle scaled into the window's pixels and sent to the display.
    const int times = width / 960;
    if (width % 960 == 0 && height % 540 == 0 && times == height / 540) {
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        std::vector<double> times2;
        for (int i = 0; i < frames; ++i) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            const auto t0 = Clock::now();
            SDL_Rect r{400 + i % 40, 300, 120, 40};
            SDL_UpdateTexture(texture, &r, pixels.row(r.y) + size_t(r.x) * 4, pixels.stride());
            SDL_RenderCopy(renderer, texture, &r, &r);
            SDL_RenderFlush(renderer);
            const SDL_Rect shown{r.x * times, r.y * times, r.w * times, r.h * times};
            SDL_UpdateWindowSurfaceRects(window, &shown, 1);
            times2.push_back(ms(t0, Clock::now()));
        }
        std::snprintf(label, sizeof label, "present %dx%d software, a 120x40 rectangle, only it sent (the desktop's way)",
                      width, height);
        hcbench::printSpread(label, times2);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
}
