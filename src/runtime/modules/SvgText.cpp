#include "runtime/modules/SvgText.h"

#include <algorithm>
#include <ctime>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "runtime/core/Log.h"
#include "runtime/core/ThreadClock.h"
#include "runtime/gfx/ImageIO.h"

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
    // The SVG reader takes any text; only something that opens like a drawing goes to it.
    if (!svg.empty() && svg.find("<svg") == std::string_view::npos) {
        logLine("gfx: " + std::string(what) + ": not an SVG drawing");
        return nullptr;
    }
    return rasteriseSvg(svg, width, height, std::string(what));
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
    auto cpuMs = [] { return threadCpuMs(); };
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
