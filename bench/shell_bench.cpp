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
#include "vkbridge/VK.h"

namespace {
using hcbench::Clock;
using hcbench::median;
using hcbench::ms;
}  // namespace

// Takes five series of samples. Start-up is timed on 15 separate games. The four later loops share
// one game and one bitmap, so each loop goes on from the state the last one left.
int main() {
    auto base = std::filesystem::temp_directory_path() / "hc-bench-shell";
    // Leftovers of an interrupted run would give a start-up stored data to load.
    std::filesystem::remove_all(base);
    std::vector<double> startups;
    for (int run = 0; run < 15; ++run) {
        // A folder for each run, such as base/0 and then base/1, so no start-up finds what an
        // earlier one stored.
        auto data = base / std::to_string(run);
        // The clock starts before the platform is built, so a sample covers loading the settings,
        // checking the scenes and allocating the bitmap. Teardown comes after the sample is taken
        // and is not counted.
        auto t0 = Clock::now();
        rt::HeadlessPlatform headless(HC_ASSETS_DIR, data, hc::VK::EXTENSION_ID);
        hc::MainController game(headless.platform(), hc::AppSettings::load(std::string(HC_ASSETS_DIR) + "/settings.json"));
        game.checkScenes();
        game.start();
        rt::Bitmap frame(rt::Runtime::StageWidth, rt::Runtime::StageHeight);
        headless.advance(headless.runtime().framePeriodMs());
        headless.draw(frame);
        startups.push_back(ms(t0, Clock::now()));
    }
    rt::HeadlessPlatform headless(HC_ASSETS_DIR, base / "frames", hc::VK::EXTENSION_ID);
    hc::MainController game(headless.platform(), hc::AppSettings::load(std::string(HC_ASSETS_DIR) + "/settings.json"));
    game.start();
    // Moves the menu 1600 ms on before sampling, outside every measurement.
    headless.advance(1600);
    rt::Bitmap frame(rt::Runtime::StageWidth, rt::Runtime::StageHeight);
    std::vector<double> frames, paced, kept, flushes;
    for (int i = 0; i < 300; ++i) {
        auto t0 = Clock::now();
        headless.advance(headless.runtime().framePeriodMs());
        headless.draw(frame);
        frames.push_back(ms(t0, Clock::now()));
    }
    for (int i = 0; i < 90; ++i) {
        auto t0 = Clock::now();
        headless.advance(headless.runtime().framePeriodMs());
        headless.draw(frame);
        paced.push_back(ms(t0, Clock::now()));
        // The sample is already stored, so the pause adds nothing to it.
        hcbench::pauseFor(hcbench::Pace::Paced, headless.runtime().framePeriodMs(), paced.back());
    }
    // As the desktop draws: the stage kept, only what changed drawn again.
    for (int i = 0; i < 300; ++i) {
        auto t0 = Clock::now();
        headless.advance(headless.runtime().framePeriodMs());
        // Needs the bitmap as the full draws above left it, since areas that did not change are
        // not painted again.
        headless.runtime().drawChanges(frame);
        kept.push_back(ms(t0, Clock::now()));
    }
    for (int i = 0; i < 200; ++i) {
        // A new number each round gives the flush a change to write; setting it stays outside the
        // timed part.
        game.run().m7o77->set("bench", rt::StoreValue::number(i));
        auto t0 = Clock::now();
        game.run().m7o77->flush();
        flushes.push_back(ms(t0, Clock::now()));
    }
    hcbench::printSpread("startup to first menu frame", startups);
    hcbench::printSpread("menu frame (update + full render), back to back", frames);
    hcbench::printSpread("menu frame (update + full render), paced", paced);
    hcbench::printSpread("menu frame at rest (update + changed areas only), back to back", kept);
    hcbench::printSpread("shared store flush (durable)", flushes);
    std::filesystem::remove_all(base);
}
