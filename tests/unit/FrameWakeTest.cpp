// Whether the next frame can change anything, source by source: each kind of
// frame work makes the runtime say "wake at the next frame", and once it is
// over (stopped, removed, delivered) a still stage says "nothing to do" again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../support/TempDir.h"
#include "ModuleTestFixture.h"
#include "runtime/backend/headless/HeadlessPlatform.h"

namespace {

constexpr const char* kExtensionId = "test.extension";

struct Fixture {
    hctest::TempDir dir{"hc-wake-"};
    rt::HeadlessPlatform headless{HC_ASSETS_DIR, dir.path(), kExtensionId};
    rt::Runtime& runtime = headless.runtime();
    rt::Node& screen;
    // What a case keeps alive while its work stands.
    rt::Connection connection;
    std::shared_ptr<rt::HttpTransfer> transfer;
    std::shared_ptr<rt::ExtensionContext> context;
    std::shared_ptr<rt::WebView> view;

    Fixture() : screen(runtime.stage().setScreen(std::make_unique<rt::Node>("screen"))) {
        // The old screen's empty root waits for the sweep: one frame clears it.
        frame();
    }
    void frame() { headless.advance(runtime.framePeriodMs()); }
    rt::Node& clip(int frames) {
        auto n = std::make_unique<rt::Node>("clip");
        n->setTotalFrames(frames);
        return screen.addChild(std::move(n));
    }
};

struct WakeCase {
    std::string name;
    std::function<void(Fixture&)> begin;  // sets up the work
    std::function<void(Fixture&)> end;    // ends it (a frame runs after)
};

class FrameWake : public ::testing::TestWithParam<WakeCase> {};

TEST_P(FrameWake, WorkWakesTheNextFrameAndItsEndLetsTheLoopSleep) {
    Fixture f;
    const double nextFrame = f.runtime.now() + f.runtime.framePeriodMs();
    ASSERT_FALSE(f.runtime.frameCanChangeAnything()) << "a still stage";
    EXPECT_LT(f.runtime.nextWakeMs(nextFrame), 0) << "nothing but input can change a still stage";

    GetParam().begin(f);
    EXPECT_TRUE(f.runtime.frameCanChangeAnything());
    EXPECT_EQ(f.runtime.nextWakeMs(nextFrame), nextFrame);

    GetParam().end(f);
    f.frame();
    EXPECT_FALSE(f.runtime.frameCanChangeAnything()) << "the work is over";
    EXPECT_LT(f.runtime.nextWakeMs(nextFrame), 0);
}

const WakeCase kCases[] = {
    {"PlayingClip", [](Fixture& f) { f.clip(3).play(); }, [](Fixture& f) { f.screen.children()[0]->stop(); }},
    // Hidden, it still steps and runs its frame scripts.
    {"HiddenPlayingClip",
     [](Fixture& f) {
         rt::Node& c = f.clip(3);
         c.play();
         f.screen.hide();
     },
     [](Fixture& f) { f.screen.children()[0]->stop(); }},
    // A clip that does not loop stops by itself on its last frame.
    {"ClipPlayingToItsEnd",
     [](Fixture& f) {
         rt::Node& c = f.clip(2);
         c.setLoops(false);
         c.gotoAndPlay(2);
     },
     [](Fixture&) {}},
    {"FrameListenerOnAnObject",
     [](Fixture& f) {
         rt::Node& n = f.screen.addChild(std::make_unique<rt::Node>("spinner"));
         f.connection = n.listen(rt::EventType::EnterFrame, "spin", [](rt::Event&) {});
     },
     [](Fixture& f) { f.connection.disconnect(); }},
    {"FrameListenerOnTheStage",
     [](Fixture& f) { f.runtime.stage().addListener(rt::EventType::EnterFrame, "watch", [](rt::Event&) {}); },
     [](Fixture& f) { f.runtime.stage().removeListener(rt::EventType::EnterFrame, "watch"); }},
    {"FrameListenerOnAnObjectTakenOff",
     [](Fixture& f) {
         rt::Node& n = f.screen.addChild(std::make_unique<rt::Node>("spinner"));
         n.addListener(rt::EventType::EnterFrame, "spin", [](rt::Event&) {});
     },
     [](Fixture& f) { f.runtime.stage().retire(*f.screen.children()[0]); }},
    {"RunningTween", [](Fixture& f) { f.runtime.tweens().tween(f.screen, "alpha", rt::Easing::Linear, 1, 0, 0.5); },
     [](Fixture& f) { f.headless.advance(600); }},
    {"ObjectWaitingForTheSweep",
     [](Fixture& f) { f.runtime.stage().retire(f.screen.addChild(std::make_unique<rt::Node>("gone"))); },
     [](Fixture&) {}},
    {"TransferInFlight",
     [](Fixture& f) {
         rt::HttpRequest req;
         req.url = "http://127.0.0.1:9/never";
         f.transfer = f.headless.http().start(req);
     },
     [](Fixture& f) { f.headless.http().cancel(f.transfer); }},
    {"ExtensionReportQueued",
     [](Fixture& f) {
         f.context = f.headless.extensions().createContext(kExtensionId);
         f.headless.vk()->sendStatus("ready", "status");
     },
     [](Fixture&) {}},
    {"WebViewReportQueued",
     [](Fixture& f) {
         f.view = f.headless.webViews().create();
         f.headless.webViews().current()->navigate("https://example.org/next");
     },
     [](Fixture&) {}},
    {"AdvertVideoArriving", [](Fixture& f) { f.headless.ads().sendVideo(); }, [](Fixture&) {}},
};

INSTANTIATE_TEST_SUITE_P(Sources, FrameWake, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

TEST(FrameWakeTimers, AStillStageWakesForItsTimerAndBusyFramesForWhicheverComesFirst) {
    Fixture f;
    auto timer = f.runtime.scheduler().createTimer(500, 1);
    timer->start();
    const double due = f.runtime.now() + 500;
    EXPECT_FALSE(f.runtime.frameCanChangeAnything()) << "a timer is not frame work";
    EXPECT_EQ(f.runtime.nextWakeMs(f.runtime.now() + 33), due);

    f.clip(3).play();
    EXPECT_EQ(f.runtime.nextWakeMs(f.runtime.now() + 33), f.runtime.now() + 33);
    EXPECT_EQ(f.runtime.nextWakeMs(due + 100), due) << "the timer comes before the frame";

    timer->stop();
    f.screen.children()[0]->stop();
    EXPECT_LT(f.runtime.nextWakeMs(f.runtime.now() + 33), 0);
}

TEST(FrameWakeTimers, TimersFiredBetweenFramesSayWhetherAnyWasDue) {
    Fixture f;
    auto timer = f.runtime.scheduler().createTimer(100, 1);
    timer->start();
    const double start = f.runtime.now();
    EXPECT_FALSE(f.runtime.timersOnly(start + 99));
    EXPECT_TRUE(f.runtime.timersOnly(start + 150));
    EXPECT_FALSE(f.runtime.timersOnly(start + 300)) << "the timer ran once";
}

TEST(FrameWakeTimers, ATweenStartedByATimerAfterALongSleepBeginsWhenTheTimerFires) {
    // Between frames the runtime's clock stands still; a timer that wakes the loop
    // after seconds without frames must not see the time of the last frame.
    Fixture f;
    auto timer = f.runtime.scheduler().createTimer(5000, 1);
    std::shared_ptr<rt::Tween> tween;
    timer->addListener(rt::EventType::Timer, "fade", [&](rt::Event&) {
        tween = f.runtime.tweens().tween(f.screen, "alpha", rt::Easing::Linear, 1, 0, 1.0);
    });
    timer->start();
    const double fired = f.runtime.now() + 5000;
    ASSERT_TRUE(f.runtime.timersOnly(fired));
    f.runtime.frame(fired + 500);
    EXPECT_NEAR(f.screen.alpha(), 0.5, 1e-9);
}

// A downloaded module wants frames only while it has frame handlers; one that
// waits on its timers lets the loop sleep, and its timers still fire each time
// when frames run only after them, as the desktop runs them when nothing moves.
using ModuleFrameWake = ModuleFixture;

TEST_F(ModuleFrameWake, OnlyFrameHandlersWantFrames) {
    ASSERT_TRUE(load("ticks = host.every(500, function() host.log('tick') end)\n"
                     "local spin = host.onFrame(function() end)\n"
                     "stopSpin = function() spin:stop() end\n"
                     "host.after(100, function() stopSpin() end)\n"));
    EXPECT_TRUE(runtime->frameCanChangeAnything()) << "a frame handler";
    advance(200);
    EXPECT_FALSE(runtime->frameCanChangeAnything()) << "its frame handler stopped, the module only waits";

    // Frames only where a timer came, as the desktop loop runs them at rest.
    for (int i = 0; i < 4; ++i) {
        const double due = runtime->scheduler().nextDue();
        ASSERT_GT(due, runtime->now());
        runtime->timersOnly(due);
        runtime->frame(due + 1);
    }
    EXPECT_EQ(linesWith("tick").size(), 4u) << "the module's timer fired at each of its wakes";
    EXPECT_FALSE(runtime->frameCanChangeAnything());
}

TEST_F(ModuleFrameWake, AFrameHandlerAddedLaterWantsFramesAgain) {
    ASSERT_TRUE(load("host.after(100, function() host.onFrame(function() end) end)\n"));
    EXPECT_FALSE(runtime->frameCanChangeAnything());
    advance(150);
    EXPECT_TRUE(runtime->frameCanChangeAnything());
}

}  // namespace
