// One display frame of each mini-game (update and software render of the
// whole stage), headless: the clicker with its pump running and a tap each
// few frames, the wheel with a spin always under way. Prints medians.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "BenchTiming.h"

#include "minigames/Clicker.h"
#include "minigames/Wheel.h"
#include "runtime/backend/headless/HeadlessPlatform.h"
#include "shell/MainController.h"
#include "shell/Menu.h"
#include "vkbridge/VK.h"

namespace {
using hcbench::Clock;
using hcbench::median;
using hcbench::ms;
using hcbench::Pace;

// Frames of the shown screen; `each` runs before every frame.
template <class Each>
std::vector<double> frames(rt::HeadlessPlatform& headless, int count, Each each, Pace pace = Pace::BackToBack) {
    rt::Bitmap target(rt::Runtime::StageWidth, rt::Runtime::StageHeight);
    std::vector<double> out;
    for (int i = 0; i < count; ++i) {
        each(i);
        auto t0 = Clock::now();
        headless.advance(headless.runtime().framePeriodMs());
        headless.draw(target);
        out.push_back(ms(t0, Clock::now()));
        hcbench::pauseFor(pace, headless.runtime().framePeriodMs(), out.back());
    }
    return out;
}
}  // namespace

int main() {
    auto data = std::filesystem::temp_directory_path() / "hc-bench-minigames";
    std::filesystem::remove_all(data);
    rt::HeadlessPlatform headless(HC_ASSETS_DIR, data, hc::VK::EXTENSION_ID);
    hc::MainController game(headless.platform(), hc::AppSettings::load(std::string(HC_ASSETS_DIR) + "/settings.json"));
    game.checkScenes();
    game.start();
    headless.advance(1600);

    game.menu().leaveMenu(hc::ScreenId::Clicker);
    // Warm the picture cache first: the first frame of a screen loads its art.
    frames(headless, 30, [](int) {});
    const auto clickerStep = [&](int i) {
        if (i % 4 == 0) game.clicker().fl_MouseClickHandlerch1();
    };
    auto clicker = frames(headless, 300, clickerStep);
    auto clickerPaced = frames(headless, 90, clickerStep, Pace::Paced);
    game.clicker().fl_MouseClickHandlerch1z();

    game.menu().leaveMenu(hc::ScreenId::Wheel);
    game.wheel().spin();
    frames(headless, 30, [](int) {});
    // A spin takes 3 s (90 frames); one every 60 frames keeps the arrow turning.
    const auto wheelStep = [&](int i) {
        if (i % 60 == 0) {
            headless.random().queue(0.7);
            headless.random().queue(0.3);
            game.wheel().spin();
        }
        // The balance would run out: keep it topped up as a video would.
        if (i % 60 == 30) game.wheel().onVideoEvent();
    };
    auto wheel = frames(headless, 300, wheelStep);
    auto wheelPaced = frames(headless, 90, wheelStep, Pace::Paced);
    game.wheel().spin2345778d();

    hcbench::printSpread("clicker frame (update + render, pump and taps), back to back", clicker);
    hcbench::printSpread("clicker frame, paced", clickerPaced);
    hcbench::printSpread("wheel frame (update + render, spin turning), back to back", wheel);
    hcbench::printSpread("wheel frame, paced", wheelPaced);
    std::filesystem::remove_all(data);
}
