// Times the drawing paths a frame leans on and prints the median of each in
// microseconds. Run a release build: hc_bench_gfx [repetitions]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/gfx/Gfx.h"

namespace {

using Clock = std::chrono::steady_clock;

// Needs reps of at least 1, because the middle of an empty list does not exist; main clamps its
// argument for that reason. For an even count the upper middle value is returned: with 200 runs
// that is index 100, the 101st smallest.
double medianMicros(int reps, const std::function<void()>& body) {
    body();  // warm caches and lazy set-up (fonts) out of the figures
    std::vector<double> times;
    times.reserve(size_t(reps));
    for (int i = 0; i < reps; ++i) {
        auto t0 = Clock::now();
        body();
        // The clock is read before push_back runs, so storing the sample is not part of the
        // sample.
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void report(const char* name, double us) { std::printf("%-44s %10.1f us\n", name, us); }

// A picture with some structure so nothing is trivially uniform.
rt::Bitmap pattern(int w, int h, uint8_t alpha) {
    // The channels wrap at a byte: x * 7 is 252 at x = 36 and 3 at x = 37. Alpha is the same for
    // the whole picture.
    rt::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.setPixel(x, y, rt::Color{uint8_t(x * 7), uint8_t(y * 3), uint8_t(x ^ y), alpha});
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    // An argument that is not a number reads as 0 and so becomes one repetition.
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    rt::Bitmap stage(960, 540, rt::Color{255, 255, 255, 255});

    const rt::Bitmap opaque = pattern(960, 540, 255);
    report("opaque 960x540 blit", medianMicros(reps, [&] { rt::drawBitmap(stage, opaque, rt::Matrix{}, 1.0); }));
    report("opaque 960x540 blit at alpha 0.5",
           medianMicros(reps, [&] { rt::drawBitmap(stage, opaque, rt::Matrix{}, 0.5); }));
    const rt::Bitmap translucent = pattern(960, 540, 128);
    report("translucent 960x540 blit", medianMicros(reps, [&] { rt::drawBitmap(stage, translucent, rt::Matrix{}, 1.0); }));

    const rt::Bitmap sprite = pattern(200, 200, 255);
    // Applied from right to left: the sprite's centre (100, 100) moves to the origin, is turned
    // there, and lands on (480, 270), the middle of the stage.
    const rt::Matrix turned =
        rt::Matrix::translate(480, 270) * rt::Matrix::rotateDegrees(30) * rt::Matrix::translate(-100, -100);
    report("200x200 sprite rotated 30 degrees", medianMicros(reps, [&] { rt::drawBitmap(stage, sprite, turned, 1.0); }));
    // Corner (0, 0) lands on (100.25, 50.5) and (200, 200) on (400.25, 350.5), so the edges fall
    // between pixels.
    const rt::Matrix scaled = rt::Matrix::translate(100.25, 50.5) * rt::Matrix::scale(1.5, 1.5);
    report("200x200 sprite scaled 1.5", medianMicros(reps, [&] { rt::drawBitmap(stage, sprite, scaled, 1.0); }));

    report("fillRect 960x540 opaque", medianMicros(reps, [&] {
               rt::fillRect(stage, 960, 540, rt::Matrix{}, rt::Color{10, 20, 30, 255}, 1.0);
           }));

    auto& text = rt::TextRenderer::instance();
    if (text.available()) {
        rt::TextStyle style;
        style.size = 24;
        report("text render (two wrapped lines)", medianMicros(reps, [&] {
                   auto b = text.render("Привет! Кошки ждут тебя. Hidden cats wait for you.", style, 400);
               }));
    } else {
        // Uses the column widths of report(), so the table stays aligned when there is no font.
        std::printf("%-44s %10s\n", "text render", "no font");
    }

    rt::Bitmap snapshot = pattern(960, 540, 255);
    auto lens = std::make_shared<rt::Bitmap>(200, 200, rt::Color{128, 128, 128, 0});
    // Red runs from 28 to 227 across the map and is 128 at x = 100; green does the same downwards,
    // so neither wraps.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) lens->setPixel(x, y, rt::Color{uint8_t(x + 28), uint8_t(y + 28), 128, 255});
    rt::DisplacementMapFilter filter;
    filter.map = lens;
    // Puts the middle of the 200x200 map at (480, 270), the centre of the snapshot.
    filter.mapPoint = rt::Point{380, 170};
    rt::Bitmap filtered;
    report("displacement 960x540 with 200x200 map", medianMicros(reps, [&] { filter.apply(snapshot, filtered); }));
    return 0;
}
