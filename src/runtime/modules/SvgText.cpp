#include "runtime/modules/SvgText.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <ctime>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "runtime/core/Log.h"
#include "runtime/gfx/Raster.h"

namespace rt {

namespace {
std::shared_ptr<Bitmap> rasterise(std::string_view svg, int width, int height, std::string_view what);
}  // namespace

std::shared_ptr<Bitmap> rasteriseSvgText(std::string_view svg, int width, int height, std::string_view what) {
    // Modules never write into their pictures, so the same drawing at the same size
    // (the chat's panels, one module each) is one bitmap, rasterised once, while any
    // of them shows it.
    static std::map<std::string, std::weak_ptr<Bitmap>> drawn;
    std::string key = std::to_string(width) + "x" + std::to_string(height) + ":";
    key.append(svg);
    if (auto it = drawn.find(key); it != drawn.end())
        if (auto shared = it->second.lock()) return shared;
    auto bmp = rasterise(svg, width, height, what);
    if (!bmp) return nullptr;
    std::erase_if(drawn, [](const auto& entry) { return entry.second.expired(); });
    drawn[std::move(key)] = bmp;
    return bmp;
}

namespace {
std::shared_ptr<Bitmap> rasterise(std::string_view svg, int width, int height, std::string_view what) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<Bitmap> {
        logLine("gfx: " + std::string(what) + ": " + why);
        return nullptr;
    };
    if (width <= 0 || height <= 0 || width > Bitmap::kMaxSide || height > Bitmap::kMaxSide)
        return fail("cannot rasterise at " + std::to_string(width) + "x" + std::to_string(height));
    if (svg.empty() || svg.size() > size_t(INT_MAX)) return fail("no drawing");
    // The SVG reader takes any text; only something that opens like a drawing goes to it.
    if (svg.find("<svg") == std::string_view::npos) return fail("not an SVG drawing");
    static const bool ready = [] {
        IMG_Init(0);
        return true;
    }();
    (void)ready;
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    if (!rw) return fail(SDL_GetError());
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!surface) return fail(SDL_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return fail(SDL_GetError());
    if (rgba->w <= 0 || rgba->h <= 0 || rgba->w > Bitmap::kMaxSide || rgba->h > Bitmap::kMaxSide) {
        SDL_FreeSurface(rgba);
        return fail("drawing of an unusable size");
    }
    auto drawn = std::make_shared<Bitmap>(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(drawn->row(y), static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(drawn->stride()));
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (drawn->width() == width && drawn->height() == height) return drawn;
    // Another shape than the box: fitted and centred, as SVG does by default.
    auto framed = std::make_shared<Bitmap>(width, height);
    drawBitmap(*framed, *drawn, Matrix::translate((width - drawn->width()) / 2, (height - drawn->height()) / 2), 1.0);
    return framed;
}
}  // namespace

std::optional<double> foreseeSvgMs(std::string_view svg, int width, int height, std::string_view what) {
    constexpr double kDraftPixels = 4096;
    // What every pixel of a large picture costs beyond the draft's rate: its
    // surface, its conversion, the caches it no longer fits in (measured here:
    // a draft alone foresaw less than half of a large one-shape picture).
    constexpr double kLargePictureMsPerPixel = 15e-6;
    const double full = double(width) * double(height);
    // The thread's own processor time, so that other programs busy on the machine
    // (which would stretch the wall clock many times over) do not count.
    auto cpuMs = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
    };
    auto timed = [&](int w, int h) -> std::optional<double> {
        const double t0 = cpuMs();
        if (!rasteriseSvgText(svg, w, h, what)) return std::nullopt;
        return cpuMs() - t0;
    };
    // A picture no larger than a draft costs no more than its drafts would.
    if (full <= kDraftPixels) return 0.0;
    auto fixed = timed(1, 1);
    if (!fixed) return std::nullopt;
    const double k = std::sqrt(kDraftPixels / full);
    const int dw = std::max(1, int(width * k)), dh = std::max(1, int(height * k));
    // The cheapest of three drafts, so that a cold cache or a busy machine during
    // one is not taken for the picture's own cost.
    double draft = 0;
    for (int i = 0; i < 3; ++i) {
        auto t = timed(dw, dh);
        if (!t) return std::nullopt;
        draft = i == 0 ? *t : std::min(draft, *t);
    }
    const double perPixel = std::max(0.0, draft - *fixed) / (double(dw) * dh);
    return *fixed + (perPixel + kLargePictureMsPerPixel) * full;
}

}  // namespace rt
