// The stage kept from frame to frame and drawn again only where it changed must
// show exactly what a full redraw of the same state shows: every screen is driven
// through its changes (intro, taps, the loupe following the pointer, a spin, pages,
// chat panels, a downloaded stage) and each frame is compared pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "../support/ClipRects.h"
#include "../support/InProcessGame.h"
#include "../support/TempDir.h"
#include "catsearch/CatSearch.h"
#include "catsearch/LensMap.h"
#include "minigames/Clicker.h"
#include "minigames/Wheel.h"
#include "runtime/backend/headless/HeadlessPlatform.h"
#include "shell/Menu.h"
#include "shell/MainController.h"
#include "shell/ModuleDownload.h"
#include "shell/SharedStore.h"
#include "vkbridge/VK.h"

namespace {

class ChangedAreas : public ::testing::Test {
protected:
    void SetUp() override {
        headless = hctest::makeHeadless(m_dir);
        mc = hctest::startGame(*headless);
    }
    void TearDown() override {
        mc.reset();
        headless.reset();
    }

    rt::Runtime& runtime() { return headless->runtime(); }

    using Changed = std::vector<rt::ClipRect>;
    // Frames one by one; after each, the kept stage against a full redraw. `each`
    // comes before a frame, `drawn` after it with the rectangles it drew again.
    // Gives how many of them changed nothing at all.
    int frames(int count, const std::string& what, const std::function<void(int)>& each = {},
               const std::function<void(int, const Changed&)>& drawn = {}) {
        int unchanged = 0;
        for (int i = 0; i < count; ++i) {
            if (each) each(i);
            headless->advance(runtime().framePeriodMs());
            const auto changed = runtime().drawChanges(m_kept);
            if (changed.empty()) ++unchanged;
            if (drawn) drawn(i, changed);
            runtime().draw(m_full);
            if (!samePixels()) {
                ADD_FAILURE() << what << ": frame " << i << " drawn from " << changed.size()
                              << " changed rectangles differs from a full redraw";
                return unchanged;
            }
        }
        return unchanged;
    }

    bool samePixels() const {
        const rt::Bitmap& a = m_kept;
        const rt::Bitmap& b = m_full;
        return std::equal(a.data(), a.data() + size_t(a.stride()) * a.height(), b.data());
    }

    // The stage pixels under a lens map whose top-left lies at `p`.
    static rt::ClipRect lensSquare(rt::Point p) {
        const int x = int(std::floor(p.x)), y = int(std::floor(p.y));
        return rt::intersect({x, y, x + hc::LensSize, y + hc::LensSize},
                             {0, 0, rt::Runtime::StageWidth, rt::Runtime::StageHeight});
    }

    static rt::Point centreOf(rt::Node& n) {
        return n.worldMatrix().apply({-n.pivotX() + n.baseWidth() / 2, -n.pivotY() + n.baseHeight() / 2});
    }
    void tap(const std::string& path) { runtime().stage().tap(centreOf(mc->screen().at(path))); }
    // A downloaded module's object, over the screens.
    void tapOverlay(const std::string& path) {
        runtime().stage().tap(centreOf(runtime().stage().overlayLayer().at(path)));
    }

    // A shipped module lying in the data folder as a finished download leaves it,
    // marked downloaded under `key`, so the game loads it with no network.
    void storeModule(const std::string& file, const char* key) {
        std::filesystem::create_directories(m_dir / hc::ModuleFolder);
        std::ifstream in(std::filesystem::path(HC_ASSETS_DIR) / "modules" / file, std::ios::binary);
        std::ofstream(m_dir / hc::ModuleFolder / file, std::ios::binary) << in.rdbuf();
        hc::writeNumber(*mc->run().m7o77, key, 1);
    }

    std::unique_ptr<rt::HeadlessPlatform> headless;
    std::unique_ptr<hc::MainController> mc;
    rt::Bitmap m_kept{rt::Runtime::StageWidth, rt::Runtime::StageHeight};
    rt::Bitmap m_full{rt::Runtime::StageWidth, rt::Runtime::StageHeight};

private:
    hctest::TempDir m_temp{"hc-damage-"};
    const std::filesystem::path m_dir = m_temp.path();
};

TEST_F(ChangedAreas, TheMenuIntroThenStillFramesThatDrawNothing) {
    frames(60, "menu intro");
    EXPECT_EQ(frames(30, "menu at rest"), 30) << "a menu where nothing moves still drew";
}

TEST_F(ChangedAreas, TheCatSearchWithTheLoupeAndFinds) {
    frames(50, "menu intro");
    tap("igrap");
    frames(3, "game list");
    tap("igra/kot1");
    frames(10, "cat search start");
    tap("zzz");
    frames(20, "cat search play");
    hc::CatSearchView* v = mc->catSearch().view();
    ASSERT_NE(v, nullptr);
    for (int find = 0; find < 3; ++find) {
        for (int i = 0; i < hc::HidingPlaceCount; ++i)
            if (v->places[i]->visible()) {
                runtime().stage().tap(centreOf(*v->qq[i]));
                break;
            }
        frames(15, "after a find");
    }
    // The loupe follows the pointer across the picture. Once its snapshot is on,
    // a frame draws again where the lens was and where it is, not the whole stage.
    hc::Loupe& loupe = mc->catSearch().loupe();
    loupe.begin();
    rt::Point lensBefore;
    frames(
        40, "loupe moving",
        [&](int i) {
            lensBefore = loupe.the_bitmap->worldMatrix().apply(loupe.starting_point);
            runtime().stage().setPointer({100.0 + i * 17, 80.0 + i * 9});
        },
        [&](int i, const Changed& changed) {
            if (i == 0) return;
            const rt::Point lensNow = loupe.the_bitmap->worldMatrix().apply(loupe.starting_point);
            EXPECT_LT(hctest::areaOf(changed), rt::Runtime::StageWidth * rt::Runtime::StageHeight / 4)
                << "frame " << i << " of a moving lens drew " << changed.size() << " rectangles again";
            EXPECT_TRUE(hctest::covers(changed, lensSquare(lensBefore))) << "where the lens was, frame " << i;
            EXPECT_TRUE(hctest::covers(changed, lensSquare(lensNow))) << "where the lens is, frame " << i;
        });
    // A screenshot between two frames draws the lens where it is then; the next
    // frame must still draw again where the kept stage last showed it.
    rt::Bitmap shot(rt::Runtime::StageWidth, rt::Runtime::StageHeight);
    frames(10, "loupe moving with a screenshot between frames", [&](int i) {
        runtime().stage().setPointer({700.0 - i * 40, 300.0 - i * 15});
        headless->advance(runtime().framePeriodMs());
        runtime().draw(shot);
        runtime().stage().setPointer({650.0 - i * 40, 420.0 - i * 25});
    });
    frames(10, "loupe at rest");
    frames(8 * 30, "loupe running out");
}

TEST_F(ChangedAreas, TheClickerAndTheWheel) {
    frames(50, "menu intro");
    mc->menu().leaveMenu(hc::ScreenId::Clicker);
    frames(30, "clicker", [&](int i) {
        if (i % 4 == 0) mc->clicker().fl_MouseClickHandlerch1();
    });
    mc->clicker().fl_MouseClickHandlerch1z();
    frames(10, "clicker back");
    mc->menu().leaveMenu(hc::ScreenId::Wheel);
    frames(10, "wheel");
    mc->wheel().spin();
    frames(120, "wheel spin");
}

TEST_F(ChangedAreas, HelpPagesAndBack) {
    frames(50, "menu intro");
    tap("faq");
    frames(20, "help");
    for (const char* page : {"pru", "pru", "lvu", "pru"}) {
        tap(page);
        frames(10, std::string("help page ") + page);
    }
    tap("nazads");
    frames(40, "back to the menu");
}

TEST_F(ChangedAreas, SixteenChatPanelsOpeningScrollingAndClosing) {
    storeModule("chat.lua", hc::SharedKey::chatv);
    frames(50, "menu intro");
    for (int i = 0; i < 16; ++i) {
        tap("gr");
        frames(5, "chat panel " + std::to_string(i + 1) + " opening");
    }
    ASSERT_NE(runtime().stage().overlayLayer().find("chat16/panel"), nullptr);
    // A message every 2.2 s: the oldest rows scroll off the top of every panel.
    frames(int(3 * 2200 / runtime().framePeriodMs()), "chat panels scrolling");
    // The panels lie one over another: each tap closes the topmost still open.
    for (int i = 16; i > 10; --i) {
        tapOverlay("chat" + std::to_string(i) + "/panel/close");
        EXPECT_FALSE(runtime().stage().overlayLayer().at("chat" + std::to_string(i) + "/panel").visible());
        frames(3, "chat panel " + std::to_string(i) + " closed");
    }
    frames(int(2200 / runtime().framePeriodMs()), "the rest scrolling");
}

// The two downloaded stages, each loaded from its stored copy as the game loads it.
struct StageCase {
    const char* name;
    const char* file;
    const char* key;  // set to 1: downloaded
    const char* button;
    hc::ScreenId screen;
    const char* loader;
    int cats;
};
void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }

class ChangedAreasStage : public ChangedAreas, public ::testing::WithParamInterface<StageCase> {};

TEST_P(ChangedAreasStage, FromItsFindsBackToTheMenu) {
    const StageCase& c = GetParam();
    storeModule(c.file, c.key);
    frames(50, "menu intro");
    tap("igrap");
    frames(3, "game list");
    tap(c.button);
    frames(10, "stage loaded");
    ASSERT_EQ(mc->currentScreen(), c.screen);
    for (int cat = 1; cat <= c.cats; ++cat) {
        tapOverlay(std::string(c.loader) + "/cat" + std::to_string(cat));
        // Finds in quick succession, so the rising texts overlap.
        frames(cat % 2 ? 6 : 25, "after find " + std::to_string(cat));
    }
    frames(int(3000 / runtime().framePeriodMs()), "the win panel, then back to the menu");
    EXPECT_EQ(mc->currentScreen(), hc::ScreenId::Menu);
    frames(40, "menu again");
}

INSTANTIATE_TEST_SUITE_P(Stages, ChangedAreasStage,
                         ::testing::Values(StageCase{"One", "cat stage 1.lua", hc::SharedKey::stage, "igra/kot2",
                                                     hc::ScreenId::StageOneHost, "loader1", 8},
                                           StageCase{"Two", "cat stage 2.lua", hc::SharedKey::stage1, "igra/kot3",
                                                     hc::ScreenId::StageTwoHost, "loader2", 7}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
