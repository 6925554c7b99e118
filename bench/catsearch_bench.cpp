// The cat search, headless: one frame with the loupe running (update, lens
// step, filter and software render), the whole stage drawn and, as the desktop
// draws it, only what changed (and how much of the stage that is); and a whole
// game of 54 finds played from the menu. Prints medians with p99 and max.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchTiming.h"

#include "catsearch/CatSearch.h"
#include "runtime/backend/headless/HeadlessPlatform.h"
#include "shell/MainController.h"
#include "shell/SharedStore.h"
#include "vkbridge/VK.h"

namespace {
using hcbench::Clock;
using hcbench::median;
using hcbench::ms;
using hcbench::Pace;

// The node's own origin is its pivot, so half the size is measured from there: a width of 100 with
// pivotX 50 gives 0, with pivotX 0 it gives 50. The world matrix then turns the point into the
// stage coordinates that tap() passes on.
rt::Point centreOf(rt::Node& n) {
    return n.worldMatrix().apply({-n.pivotX() + n.baseWidth() / 2, -n.pivotY() + n.baseHeight() / 2});
}

struct Game {
    // Declared before mc because mc is built from headless.platform(); members are also destroyed
    // in reverse, so the platform outlives the controller.
    rt::HeadlessPlatform headless;
    hc::MainController mc;
    Game(const std::filesystem::path& data)
        : headless(HC_ASSETS_DIR, data, hc::VK::EXTENSION_ID),
          mc(headless.platform(), hc::AppSettings::load(std::string(HC_ASSETS_DIR) + "/settings.json")) {}

    void tap(rt::Node& n) { headless.runtime().stage().tap(centreOf(n)); }
    void toCatSearch(long long hints) {
        mc.start();
        // Written after start() and before the taps, so the count is in the store by the time the
        // search opens.
        hc::writeNumber(*mc.run().m7o77, hc::SharedKey::nal, hints);
        headless.advance(1600);
        tap(mc.screen().at("igrap"));
        tap(mc.screen().at("igra/kot1"));
        tap(mc.screen().at("zzz"));
    }
    // Taps the cat that is shown; false when none is.
    bool findShown() {
        // Fetched again for each find rather than kept between calls.
        hc::CatSearchView* v = mc.catSearch().view();
        for (int i = 0; i < hc::HidingPlaceCount; ++i)
            if (v->places[i]->visible()) {
                tap(*v->qq[i]);
                return true;
            }
        // Ends the caller's loop early; main then reports a game that did not end.
        return false;
    }
};
}  // namespace

int main() {
    auto base = std::filesystem::temp_directory_path() / "hc-bench-catsearch";
    std::filesystem::remove_all(base);

    enum class Draw { WholeStage, Changes };
    std::vector<double> frames, paced, changes, changesPaced;
    std::vector<double> share;  // of the stage drawn again, per frame drawn from its changes
    {
        Game g(base / "loupe");
        // The four runs below ask for a fresh loupe ten times in all (4 + 1 + 4 + 1), far fewer
        // than the 1000 given here.
        g.toCatSearch(1000);
        rt::Bitmap frame(rt::Runtime::StageWidth, rt::Runtime::StageHeight);
        rt::Stage& stage = g.headless.runtime().stage();
        const auto run = [&](int count, Draw draw, Pace pace, std::vector<double>& out) {
            for (int i = 0; i < count; ++i) {
                // A fresh loupe before the countdown can end the one running.
                if (i % 150 == 0) {
                    g.tap(g.mc.screen().at("men"));
                    g.tap(g.mc.screen().at("mep/lupa"));
                }
                // x repeats after 80 frames and y after 72, so the pair repeats only after 720: no
                // position comes twice within a run of 600. The pointer is set before the clock
                // starts, as are the taps for the loupe.
                stage.setPointer({200.0 + (i * 7) % 560, 120.0 + (i * 5) % 360});
                auto t0 = Clock::now();
                g.headless.advance(g.headless.runtime().framePeriodMs());
                std::vector<rt::ClipRect> changed;
                if (draw == Draw::WholeStage) g.headless.draw(frame);
                else changed = g.headless.runtime().drawChanges(frame);
                // Taken before the areas are added up, so that bookkeeping stays out of the frame
                // time.
                out.push_back(ms(t0, Clock::now()));
                if (draw == Draw::Changes) {
                    double area = 0;
                    // x1 and y1 are exclusive, so the differences are the width and height. On a
                    // 960 x 540 stage a single 300 x 180 rectangle gives 54000 of 518400 pixels,
                    // or 10.4 %.
                    for (const rt::ClipRect& r : changed) area += double(r.x1 - r.x0) * (r.y1 - r.y0);
                    share.push_back(100 * area / (rt::Runtime::StageWidth * rt::Runtime::StageHeight));
                }
                hcbench::pauseFor(pace, g.headless.runtime().framePeriodMs(), out.back());
            }
        };
        // All four runs share one game and one bitmap. The whole-stage runs go first, so the
        // bitmap already holds a full picture when drawing only the changes begins.
        run(600, Draw::WholeStage, Pace::BackToBack, frames);
        run(150, Draw::WholeStage, Pace::Paced, paced);
        run(600, Draw::Changes, Pace::BackToBack, changes);
        run(150, Draw::Changes, Pace::Paced, changesPaced);
    }

    std::vector<double> games;
    for (int run = 0; run < 9; ++run) {
        // Started before the game is constructed, so loading the settings and the start-up count;
        // the game's destruction comes after the sample and does not.
        auto t0 = Clock::now();
        // A data directory of its own for each game, so nothing saved by one run reaches the next.
        Game g(base / ("game" + std::to_string(run)));
        g.toCatSearch(3);
        // Bounded by the number of hiding places, and one frame passes after each find before the
        // next cat is looked for.
        for (int find = 0; find < hc::HidingPlaceCount && g.findShown(); ++find)
            g.headless.advance(g.headless.runtime().framePeriodMs());
        g.headless.advance(1000);
        if (!g.mc.catSearch().ended()) std::printf("the game did not end\n");
        games.push_back(ms(t0, Clock::now()));
    }

    hcbench::printSpread("cat search frame with the loupe (update + lens + whole render), back to back", frames);
    hcbench::printSpread("cat search frame with the loupe (update + lens + whole render), paced", paced);
    hcbench::printSpread("cat search frame with the loupe (update + lens + changed areas only), back to back", changes);
    hcbench::printSpread("cat search frame with the loupe (update + lens + changed areas only), paced", changesPaced);
    // The shares of the back to back and the paced run are pooled, 750 samples in all.
    std::printf("stage drawn again per loupe frame drawn from its changes: median %.1f %%\n", median(share));
    std::printf("whole headless game of 54 finds, from start-up: median %.1f ms\n", median(games));
    std::filesystem::remove_all(base);
}
