// The game destroyed between two frames while the platform runs on: the stage,
// the scheduler and the services outlive it, so nothing of the game may still
// be registered with them (its screen's taps, per-frame and focus handlers,
// timers, tweens, advert listeners). Run under the sanitizers this catches a
// handler that outlives what it captured.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatSearchFixture.h"

namespace {

struct Visit {
    const char* name;
    std::vector<const char*> taps;  // from the menu, as the player goes
    double playMs;                  // time on the screen before the game goes
};
// ctest lists each case by this, not by its bytes.
void PrintTo(const Visit& c, std::ostream* os) { *os << c.name; }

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

// The cat search's fixture serves every screen: the real game, headless, on
// the menu with its start timer fired.
class GameLifetime : public hctest::CatSearchFixture, public ::testing::WithParamInterface<Visit> {
protected:
    void play(const Visit& visit) {
        for (const char* path : visit.taps) {
            tap(path);
            headless->advance(50);
        }
        if (visit.taps.empty()) {
            // The menu visit starts afresh, its start timer still to come.
            mc->showScreen(hc::ScreenId::Menu);
        }
        headless->advance(visit.playMs);
    }
    // Nothing is registered with what outlives a visit: the stage's per-frame
    // and focus events, the advert service, the scheduler.
    void expectNothingRegistered() {
        rt::Stage& stage = headless->runtime().stage();
        for (const char* type : {rt::EventType::EnterFrame, rt::EventType::Activate, rt::EventType::Deactivate})
            EXPECT_FALSE(stage.hasListener(type)) << type;
        EXPECT_FALSE(headless->ads().hasListener(rt::EventType::VideoReceived));
        EXPECT_LT(headless->runtime().scheduler().nextDue(), 0) << "a timer still runs";
    }
};

TEST_P(GameLifetime, LeavingAScreenEndsWhatItsVisitSetGoing) {
    play(GetParam());
    // The help pages set nothing going of their own.
    mc->showScreen(hc::ScreenId::Help);
    expectNothingRegistered();
}

TEST_P(GameLifetime, NothingOfTheGameRunsOnceItIsGone) {
    play(GetParam());
    mc.reset();

    // Nothing of the game is left registered with what outlives it...
    rt::Stage& stage = headless->runtime().stage();
    expectNothingRegistered();
    EXPECT_EQ(stage.screen(), nullptr);

    // ...and everything the platform may still do after the game runs none of
    // it: frames, timers, the app's focus, an advert's video, taps anywhere.
    headless->advance(3000);
    stage.deactivate();
    stage.activate();
    headless->ads().sendVideo();
    for (double x = 20; x < stage.stageWidth(); x += 80)
        for (double y = 20; y < stage.stageHeight(); y += 80) stage.tap({x, y});
    headless->advance(12000);
}

INSTANTIATE_TEST_SUITE_P(EachScreen, GameLifetime, ::testing::ValuesIn(Visits),
                         [](const ::testing::TestParamInfo<Visit>& info) { return std::string(info.param.name); });

}  // namespace
