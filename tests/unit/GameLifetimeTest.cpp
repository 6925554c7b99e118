// The game destroyed between two frames while the platform runs on: the stage,
// the scheduler and the services outlive it, so nothing of the game may still
// be registered with them (its screen's taps, per-frame and focus handlers,
// timers, tweens, advert listeners). Run under the sanitizers this catches a
// handler that outlives what it captured.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "runtime/backend/headless/HeadlessPlatform.h"
#include "shell/MainController.h"

namespace {

struct Visit {
    const char* name;
    std::vector<const char*> taps;  // from the menu, as the player goes
    double playMs;                  // time on the screen before the game goes
};

const Visit Visits[] = {
    {"MenuBeforeItsStartTimer", {}, 500},
    {"MenuWithItsMusic", {}, 2000},
    {"Clicker", {"kfy", "mini/pkm", "pnch1", "k1"}, 500},
    {"Wheel", {"kfy", "mini/kf", "mcc"}, 300},
    {"Help", {"faq", "pru"}, 100},
    {"CatSearchPlaying", {"igrap", "igra/kot1", "zzz"}, 1500},
    {"CatSearchWithTheLoupe", {"igrap", "igra/kot1", "zzz", "men", "mep/lupa"}, 500},
    {"CatSearchBeforeAStart", {"igrap", "igra/kot1"}, 100},
    {"StageOneHost", {"igrap", "igra/kot2"}, 200},
    {"StageTwoHost", {"igrap", "igra/kot3"}, 200},
};

class GameLifetime : public ::testing::TestWithParam<Visit> {
protected:
    void SetUp() override {
        std::random_device rd;
        m_dir = std::filesystem::temp_directory_path() / ("hc-life-" + std::to_string(rd()) + std::to_string(rd()));
        headless = std::make_unique<rt::HeadlessPlatform>(HC_ASSETS_DIR, m_dir);
        game = std::make_unique<hc::MainController>(
            headless->platform(), hc::AppSettings::load(std::string(HC_ASSETS_DIR) + "/settings.json"));
        game->start();
    }
    void TearDown() override {
        game.reset();
        headless.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    void tap(const std::string& path) {
        rt::Node& n = game->screen().at(path);
        headless->runtime().stage().tap(
            n.worldMatrix().apply({-n.pivotX() + n.baseWidth() / 2, -n.pivotY() + n.baseHeight() / 2}));
    }

    std::unique_ptr<rt::HeadlessPlatform> headless;
    std::unique_ptr<hc::MainController> game;

private:
    std::filesystem::path m_dir;
};

TEST_P(GameLifetime, NothingOfTheGameRunsOnceItIsGone) {
    const Visit& visit = GetParam();
    headless->advance(1600);  // the menu's start timer has fired
    for (const char* path : visit.taps) {
        tap(path);
        headless->advance(50);
    }
    if (visit.taps.empty()) {
        // The menu visit starts afresh, its start timer still to come.
        game->showScreen(hc::ScreenId::Menu);
    }
    headless->advance(visit.playMs);
    game.reset();

    // Everything the platform may still do after the game: frames, timers,
    // the app's focus, an advert's video, taps anywhere on the stage.
    rt::Stage& stage = headless->runtime().stage();
    headless->advance(3000);
    stage.deactivate();
    stage.activate();
    headless->ads().sendVideo();
    for (double x = 20; x < stage.stageWidth(); x += 80)
        for (double y = 20; y < stage.stageHeight(); y += 80) stage.tap({x, y});
    headless->advance(12000);
    SUCCEED();
}

INSTANTIATE_TEST_SUITE_P(EachScreen, GameLifetime, ::testing::ValuesIn(Visits),
                         [](const ::testing::TestParamInfo<Visit>& info) { return std::string(info.param.name); });

}  // namespace
