// Presenting the 960 x 540 stage in a window of the given size as the desktop does
// on a machine without a GPU: the changed rectangles scaled straight into the
// window's own pixels and only they sent to the display (WindowPixels, the game's
// own code). Timed: the whole stage changed, and one small rectangle changed, each
// back to back and paced as the real loop is. For comparison, SDL's software
// renderer presenting the whole stage in a window of its own. Needs a display (a
// virtual one will do): hc_bench_present [width height [frames]]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "BenchTiming.h"
#include "runtime/backend/sdl/WindowPixels.h"
#include "runtime/gfx/Bitmap.h"

namespace {
using hcbench::Clock;
using hcbench::ms;
using hcbench::Pace;

constexpr double kFramePeriodMs = 1000.0 / 60;

// One frame's work timed, `frames` times, with events pumped between frames as the
// game's loop does.
std::vector<double> timeFrames(int frames, Pace pace, const std::function<void(int)>& frame) {
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        const auto t0 = Clock::now();
        frame(i);
        const double spent = ms(t0, Clock::now());
        times.push_back(spent);
        hcbench::pauseFor(pace, kFramePeriodMs, spent);
    }
    return times;
}

// A button's worth of change, as a tween on the menu makes, moving a little each frame.
rt::ClipRect smallChange(int i) {
    return {400 + i % 40, 300, 400 + i % 40 + 120, 340};
}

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
    rt::Bitmap stage(960, 540);
    for (int y = 0; y < 540; ++y)
        for (int x = 0; x < 960; ++x) stage.setPixel(x, y, rt::Color{uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255});
    const rt::Bitmap& pixels = stage;
    char label[200];

    // The desktop's way, through its own code.
    {
        SDL_Window* window = SDL_CreateWindow("present", 0, 0, width, height, 0);
        if (!window || !SDL_GetWindowSurface(window)) {
            std::printf("no window pixels: %s\n", SDL_GetError());
            return 0;
        }
        rt::sdl::WindowPixels shown(window);
        shown.draw(pixels, {}, true);
        shown.send();
        const std::vector<rt::ClipRect> wholeStage = {{0, 0, 960, 540}};
        for (Pace pace : {Pace::BackToBack, Pace::Paced}) {
            std::snprintf(label, sizeof label, "present %dx%d, the game's way, the whole stage changed, %s", width,
                          height, hcbench::paceName(pace));
            hcbench::printSpread(label, timeFrames(frames, pace, [&](int) {
                                     shown.draw(pixels, wholeStage, false);
                                     shown.send();
                                 }));
            std::snprintf(label, sizeof label, "present %dx%d, the game's way, a 120x40 rectangle changed, %s", width,
                          height, hcbench::paceName(pace));
            hcbench::printSpread(label, timeFrames(frames, pace, [&](int i) {
                                     shown.draw(pixels, {smallChange(i)}, false);
                                     shown.send();
                                 }));
        }
        SDL_DestroyWindow(window);
    }

    // SDL's software renderer for comparison: the whole stage uploaded, scaled into
    // the window and presented.
    SDL_Window* window = SDL_CreateWindow("present", 0, 0, width, height, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        std::printf("no software renderer: %s\n", SDL_GetError());
        return 0;
    }
    SDL_RenderSetLogicalSize(renderer, 960, 540);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, 960, 540);
    for (SDL_ScaleMode mode : {SDL_ScaleModeLinear, SDL_ScaleModeNearest}) {
        SDL_SetTextureScaleMode(texture, mode);
        std::snprintf(label, sizeof label, "present %dx%d, SDL's software renderer, %s, the whole stage, back to back",
                      width, height, mode == SDL_ScaleModeLinear ? "linear" : "nearest");
        hcbench::printSpread(label, timeFrames(frames, Pace::BackToBack, [&](int) {
                                 SDL_UpdateTexture(texture, nullptr, pixels.data(), pixels.stride());
                                 SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
                                 SDL_RenderClear(renderer);
                                 SDL_RenderCopy(renderer, texture, nullptr, nullptr);
                                 SDL_RenderPresent(renderer);
                             }));
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
}
