// A visit's scope: what it holds ends when it is cleared or destroyed, also
// when that happens inside one of its own handlers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/time/Scope.h"

using rt::Event;

namespace {
// Time is a plain number of milliseconds that moves only through step(), so the tests never wait.
// The tween manager reads it through a lambda that holds this, while the scheduler is handed the
// same value. Handlers append to ran, which is how the tests see what fired and in which order.
struct ScopeFixture : ::testing::Test {
    double now = 0;
    rt::Scheduler scheduler;
    rt::TweenManager tweens{[this] { return now; }};
    rt::EventDispatcher stage;
    rt::Node arrow{"mcArrow"};
    std::vector<std::string> ran;

    void step(double ms) {
        now += ms;
        scheduler.advance(now);
        tweens.update();
    }
    void send(const char* type) {
        Event e(type);
        stage.dispatch(e);
    }
};
}  // namespace

TEST_F(ScopeFixture, ClearEndsListenersTimersAndTweensAndTheScopeServesAgain) {
    rt::Scope scope;
    scope.listen(stage, "activate", "fl_Activate", [&](Event&) { ran.push_back("activate"); });
    auto tick = scope.timer(scheduler, 100, 0, "tick", [&] { ran.push_back("tick"); });
    tick->start();
    auto spin = scope.tween(tweens, arrow, "rotation", rt::Easing::Linear, 0, 90, 1);
    spin->addListener(rt::EventType::MotionFinish, "spinStopped", [&](Event&) { ran.push_back("finish"); });
    // One timer period and a tenth of the one-second tween pass: the tick fires once and the
    // rotation reaches 90 * 0.1 = 9.
    step(100);
    send("activate");
    EXPECT_EQ(ran, (std::vector<std::string>{"tick", "activate"}));

    scope.clear();
    // Long enough for twenty more ticks and for the tween to pass its end, so a timer or tween
    // still alive would add to ran.
    step(2000);
    send("activate");
    EXPECT_EQ(ran.size(), 2u);
    EXPECT_FALSE(stage.hasListener("activate"));
    EXPECT_FALSE(tick->running());
    EXPECT_FALSE(spin->running());
    EXPECT_NEAR(arrow.rotation(), 9, 1e-9);  // where the clear left it

    // The same type and name as before the clear: this works only if the clear has freed the name
    // on the stage.
    scope.listen(stage, "activate", "fl_Activate", [&](Event&) { ran.push_back("next visit"); });
    send("activate");
    EXPECT_EQ(ran.back(), "next visit");
}

TEST_F(ScopeFixture, ATimerOfAnEndedScopeNeverFiresAgainEvenWhenStartedOnceMore) {
    std::shared_ptr<rt::Timer> tick;
    {
        rt::Scope scope;
        // The pointer outlives the scope, so the timer object still exists after the block and can
        // be started by hand. What must have ended is its handler, not the timer.
        tick = scope.timer(scheduler, 100, 0, "tick", [&] { ran.push_back("tick"); });
        tick->start();
    }
    // The scheduler still holds the timer; no handler of the ended visit runs.
    tick->start();
    step(1000);
    EXPECT_TRUE(ran.empty());
}

TEST_F(ScopeFixture, AHandlerMayEndItsOwnScopeWhileItRuns) {
    // A screen left from inside its own timer or tap: the rest of that event
    // runs no other handler of the visit.
    auto scope = std::make_unique<rt::Scope>();
    // reset() destroys the scope, and with it the registration of the very lambda that is running,
    // so the lambda touches nothing more after that call.
    auto tick = scope->timer(scheduler, 100, 0, "leave", [&] {
        ran.push_back("leave");
        scope.reset();
    });
    // This listener is added to the timer itself and not through the scope, yet it must fall
    // silent too. The 500 ms step covers five periods, of which the first alone may run a handler.
    tick->addListener(rt::EventType::Timer, "after", [&](Event&) { ran.push_back("after"); });
    tick->start();
    step(500);
    EXPECT_EQ(ran, (std::vector<std::string>{"leave"}));

    rt::Scope tapScope;
    tapScope.listen(stage, "tap", "first", [&](Event&) {
        ran.push_back("first");
        tapScope.clear();
    });
    tapScope.listen(stage, "tap", "second", [&](Event&) { ran.push_back("second"); });
    send("tap");
    // The first tap shows that the second handler is skipped within the event under way, the
    // repeat that neither handler is left for later events.
    send("tap");
    EXPECT_EQ(ran, (std::vector<std::string>{"leave", "first"}));
}

TEST_F(ScopeFixture, ATakenNameStaysWithItsOwnerWhenAnotherScopeEnds) {
    rt::Scope owner, other;
    owner.listen(stage, "enterFrame", "watch", [&](Event&) { ran.push_back("owner"); });
    // The name is already taken for this event type, so the second handler is not added and the
    // first is not replaced. Clearing the second scope must then leave the listener alone: removal
    // by type and name only would take away the owner's.
    other.listen(stage, "enterFrame", "watch", [&](Event&) { ran.push_back("other"); });
    other.clear();
    send("enterFrame");
    EXPECT_EQ(ran, (std::vector<std::string>{"owner"}));
}

TEST_F(ScopeFixture, GuardedCallbacksDoNothingOnceTheScopeEnded) {
    rt::Scope scope;
    auto answer = scope.guard([&](int code) { ran.push_back("answer " + std::to_string(code)); });
    answer(1);
    scope.clear();
    answer(2);
    auto next = scope.guard([&](int code) { ran.push_back("next " + std::to_string(code)); });
    next(3);
    // A guard belongs to the visit it was made in, not to the scope object. Making a new guard
    // after the clear must not bring the earlier one back, so 4 leaves no trace.
    answer(4);
    EXPECT_EQ(ran, (std::vector<std::string>{"answer 1", "next 3"}));
}

TEST_F(ScopeFixture, EndsSafelyAfterWhatItRegisteredWithIsGone) {
    rt::Scope scope;
    {
        rt::EventDispatcher shortLived;
        scope.listen(shortLived, "x", "h", [&](Event&) { ran.push_back("h"); });
        rt::Scheduler ownScheduler;
        scope.timer(ownScheduler, 10, 0, "t", [&] { ran.push_back("t"); })->start();
    }
    // The dispatcher and the scheduler were destroyed at the end of the block, the timer already
    // started, so the clear has to cope with registrations whose other side no longer exists.
    scope.clear();
    EXPECT_TRUE(ran.empty());
}

TEST_F(ScopeFixture, RearmingOneNameAllVisitLongKeepsOneLiveListener) {
    rt::Scope scope;
    // The wheel re-arms its arrow after every spin; the visit may be long.
    for (int i = 0; i < 10000; ++i) {
        // The listener is removed behind the scope's back, so the scope may still hold a record of
        // it. After 10000 rounds one tap must run one handler, and the clear must still find and
        // remove the last one.
        arrow.removeListener("tap", "spin");
        scope.listen(arrow, "tap", "spin", [&](Event&) { ran.push_back("spin"); });
    }
    Event e("tap");
    arrow.dispatch(e);
    EXPECT_EQ(ran.size(), 1u);
    scope.clear();
    EXPECT_FALSE(arrow.hasListener("tap"));
}
