// Every control of every screen can be hit by a finger: the area that takes its
// taps (its own box and those of the parts of it that take taps) is at least
// 48 x 48 stage pixels, whatever the size of its art. The screens are walked
// in every state that wires controls; every object that listens for taps is a
// control, except the 54 hiding places, whose size is the game's difficulty.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../support/InProcessGame.h"
#include "../support/TempDir.h"
#include "runtime/backend/headless/HeadlessPlatform.h"
#include "runtime/services/HouseAds.h"
#include "shell/DesktopTexts.h"
#include "shell/MainController.h"
#include "vkbridge/VK.h"

namespace {

constexpr double MinimumSide = 48;

struct Visit {
    const char* name;
    std::vector<const char*> taps;  // from the menu, as the player goes
    size_t controls;                // at least this many controls are found there
    bool chatStored = false;        // the chat module lies in the data folder, so `gr` opens it
};

// Every screen, and on the cat search the states that show its other controls.
const Visit Visits[] = {
    {"Menu", {}, 20},
    {"MenuWithTheChat", {"gr"}, 21, true},
    {"MenuWithTheGameList", {"igrap"}, 20},
    {"MenuWithTheMiniGames", {"kfy"}, 20},
    {"Clicker", {"kfy", "mini/pkm"}, 5},
    {"Wheel", {"kfy", "mini/kf"}, 4},
    {"Help", {"faq"}, 3},
    {"CatSearchBeforeAStart", {"igrap", "igra/kot1"}, 2},
    {"CatSearchPlaying", {"igrap", "igra/kot1", "zzz"}, 8},
    {"CatSearchWithTheHintMenu", {"igrap", "igra/kot1", "zzz", "men"}, 8},
    {"CatSearchPaused", {"igrap", "igra/kot1", "zzz", "pa"}, 8},
    {"StageOneHost", {"igrap", "igra/kot2"}, 0},
    {"StageTwoHost", {"igrap", "igra/kot3"}, 0},
};
void PrintTo(const Visit& v, std::ostream* os) { *os << v.name; }

struct Area {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    bool shown = true;  // the control and all above it are shown
    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
    bool overlaps(const Area& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    // The cat search's picture: it takes every tap that no control over it takes.
    bool wholeStage() const { return x0 <= 0 && y0 <= 0 && x1 >= 960 && y1 >= 540; }
};

bool shownOnStage(const rt::Node& node) {
    for (const rt::Node* n = &node; n; n = n->parent())
        if (!n->visible() || !n->shownOnFrame()) return false;
    return true;
}

// The stage rectangle around everything of `node` that a tap can hit.
void addTappable(const rt::Node& node, Area& area) {
    if (!node.mouseEnabled()) return;
    if (node.hasOwnContent()) {
        const rt::Matrix m = node.worldMatrix();
        const double x = -node.pivotX(), y = -node.pivotY(), w = node.baseWidth(), h = node.baseHeight();
        for (rt::Point corner : {rt::Point{x, y}, rt::Point{x + w, y}, rt::Point{x, y + h}, rt::Point{x + w, y + h}}) {
            rt::Point p = m.apply(corner);
            area.x0 = std::min(area.x0, p.x);
            area.y0 = std::min(area.y0, p.y);
            area.x1 = std::max(area.x1, p.x);
            area.y1 = std::max(area.y1, p.y);
        }
    }
    for (const auto& child : node.children()) addTappable(*child, area);
}

bool isHidingPlace(const rt::Node& node) {
    const rt::Node* place = node.parent();
    return node.name() == "qq" && place && place->parent() && place->parent()->name() == "qwer";
}

// Each control under `node` with its path and its tap area.
void collectControls(const rt::Node& node, const std::string& path, std::map<std::string, Area>& out) {
    for (const auto& child : node.children()) {
        const std::string here = path.empty() ? child->name() : path + "/" + child->name();
        if (child->hasListener(rt::EventType::Tap) && !isHidingPlace(*child)) {
            Area area;
            addTappable(*child, area);
            area.shown = shownOnStage(*child);
            out[here] = area;
        }
        collectControls(*child, here, out);
    }
}

// Large enough, and no larger than leaves every other control shown beside it
// its own taps (a control inside another may lie over it).
void expectFingerSized(const std::map<std::string, Area>& controls) {
    for (const auto& [path, area] : controls) {
        EXPECT_GE(area.width(), MinimumSide) << path << " is " << area.width() << " x " << area.height();
        EXPECT_GE(area.height(), MinimumSide) << path << " is " << area.width() << " x " << area.height();
        for (const auto& [other, otherArea] : controls) {
            if (other <= path || !area.shown || !otherArea.shown || area.wholeStage() || otherArea.wholeStage())
                continue;
            if (other.rfind(path + "/", 0) == 0 || path.rfind(other + "/", 0) == 0) continue;
            EXPECT_FALSE(area.overlaps(otherArea)) << path << " and " << other << " share taps";
        }
    }
}

class TapArea : public ::testing::TestWithParam<Visit> {
protected:
    void SetUp() override {
        headless = hctest::makeHeadless(m_dir);
    }
    void start() {
        game = hctest::startGame(*headless);
        headless->advance(1600);  // the menu's start timer has fired
    }
    void storeTheChat() {
        std::filesystem::create_directories(m_dir / "pirolo");
        std::filesystem::copy_file(std::filesystem::path(HC_ASSETS_DIR) / "modules" / "chat.lua",
                                   m_dir / "pirolo" / "chat.lua");
        auto shared = headless->stores().open("/localhost", "/");
        shared->set("chatv", rt::StoreValue::text("1"));
        shared->flush();
    }
    void TearDown() override {
        game.reset();
        headless.reset();
    }
    void tap(const std::string& path) {
        rt::Node& n = game->screen().at(path);
        headless->runtime().stage().tap(
            n.worldMatrix().apply({-n.pivotX() + n.baseWidth() / 2, -n.pivotY() + n.baseHeight() / 2}));
        headless->advance(50);
    }

    std::unique_ptr<rt::HeadlessPlatform> headless;
    std::unique_ptr<hc::MainController> game;

private:
    hctest::TempDir m_temp{"hc-taps-"};
    const std::filesystem::path m_dir = m_temp.path();
};

TEST_P(TapArea, EveryControlIsFingerSized) {
    const Visit& visit = GetParam();
    if (visit.chatStored) storeTheChat();
    start();
    for (const char* path : visit.taps) tap(path);
    // What code adds over the screen (the chat) covers it: each layer is checked on its own.
    std::map<std::string, Area> controls, added;
    collectControls(game->screen(), "", controls);
    collectControls(headless->runtime().stage().overlayLayer(), "", added);
    EXPECT_GE(controls.size() + added.size(), visit.controls);
    expectFingerSized(controls);
    expectFingerSized(added);
}

INSTANTIATE_TEST_SUITE_P(EachScreen, TapArea, ::testing::ValuesIn(Visits),
                         [](const ::testing::TestParamInfo<Visit>& info) { return std::string(info.param.name); });

// The desktop's house advert lies over every screen; its close control too.
TEST(TapAreaHouseAdvert, TheCloseControlIsFingerSized) {
    rt::Runtime runtime{HC_ASSETS_DIR};
    rt::HouseAds ads{runtime, hc::houseAdvert()};
    ads.prepareInterstitial();
    runtime.advanceTo(rt::HouseAds::PrepareMs + 10);
    ads.presentInterstitial();
    std::map<std::string, Area> controls;
    collectControls(runtime.stage().systemLayer(), "", controls);
    EXPECT_EQ(controls.size(), 1u);
    expectFingerSized(controls);
}

}  // namespace
