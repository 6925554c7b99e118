// Start-up to the first drawn menu frame, and one menu frame (update and
// software render of the whole stage), headless. Prints medians.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "BenchTiming.h"

#include "runtime/backend/headless/HeadlessPlatform.h"
#include "shell/MainController.h"

namespace {
using hcbench::Clock;
using hcbench::median;
using hcbench::ms;
}  // namespace

int main() {
    auto base = std::filesystem::temp_directory_path() / "hc-bench-shell";
    std::filesystem::remove_all(base);
    std::vector<double> startups;
    for (int run = 0; run < 15; ++run) {
        auto data = base / std::to_string(run);
        auto t0 = Clock::now();
        rt::HeadlessPlatform headless(HC_ASSETS_DIR, data);
        hc::MainController game(headless.platform(), hc::AppSettings::load(std::string(HC_ASSETS_DIR) + "/settings.json"));
        game.checkScenes();
        game.start();
        rt::Bitmap frame(rt::Runtime::StageWidth, rt::Runtime::StageHeight);
        headless.advance(headless.runtime().framePeriodMs());
        headless.draw(frame);
        startups.push_back(ms(t0, Clock::now()));
    }
    rt::HeadlessPlatform headless(HC_ASSETS_DIR, base / "frames");
    hc::MainController game(headless.platform(), hc::AppSettings::load(std::string(HC_ASSETS_DIR) + "/settings.json"));
    game.start();
    headless.advance(1600);
    rt::Bitmap frame(rt::Runtime::StageWidth, rt::Runtime::StageHeight);
    std::vector<double> frames, flushes;
    for (int i = 0; i < 300; ++i) {
        auto t0 = Clock::now();
        headless.advance(headless.runtime().framePeriodMs());
        headless.draw(frame);
        frames.push_back(ms(t0, Clock::now()));
    }
    for (int i = 0; i < 200; ++i) {
        game.run().m7o77->set("bench", rt::StoreValue::number(i));
        auto t0 = Clock::now();
        game.run().m7o77->flush();
        flushes.push_back(ms(t0, Clock::now()));
    }
    std::printf("startup to first menu frame: median %.2f ms\n", median(startups));
    std::printf("menu frame (update + render): median %.3f ms\n", median(frames));
    std::printf("shared store flush (durable): median %.3f ms\n", median(flushes));
    std::filesystem::remove_all(base);
}
