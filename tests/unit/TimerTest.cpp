/*
 * Checks when and in what order the scheduler's timers fire. Time moves only through advance,
 * which takes the moment to reach and not a step, so the tests run without waiting and their times
 * are exact. Timers come from the scheduler, get listeners, are started, and then fire inside
 * advance calls; the fixture records the clock at each fire.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/time/Timer.h"

using rt::Event;
using rt::EventType::Timer;

namespace {
struct Clocked : ::testing::Test {
    rt::Scheduler scheduler;
    std::vector<double> fires;
    std::shared_ptr<rt::Timer> make(double delay, int repeat) {
        auto t = scheduler.createTimer(delay, repeat);
        // Inside a listener now() is the moment the timer was due, not the target of the running
        // advance, so the recorded times can be compared exactly.
        t->addListener(Timer, "record", [this](Event&) { fires.push_back(scheduler.now()); });
        return t;
    }
};
}  // namespace

TEST_F(Clocked, RepeatCountEndsTheTimerAndCompleteFollowsTheLastFire) {
    auto t = make(100, 3);
    int completes = 0;
    t->addListener(rt::EventType::TimerComplete, "done", [&](Event&) { ++completes; });
    t->start();
    scheduler.advance(1000);
    EXPECT_EQ(fires, (std::vector<double>{100, 200, 300}));
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t->running());
}

TEST_F(Clocked, OneLateStepFiresOncePerPeriodPassedAtItsDueTimes) {
    // A repeat count of 0 means no limit.
    auto t = make(10, 0);
    t->start();
    scheduler.advance(35);
    EXPECT_EQ(fires, (std::vector<double>{10, 20, 30}));
}

TEST_F(Clocked, ATimerStartedInsideACallbackWaitsAFullDelay) {
    auto outer = make(100, 1);
    std::shared_ptr<rt::Timer> inner;
    outer->addListener(Timer, "startInner", [&](Event&) {
        // Created while the clock stands at 100, so it is due at 101 and must not fire within the
        // advance to 100 that is still running.
        inner = make(1, 1);
        inner->start();
    });
    outer->start();
    scheduler.advance(100);
    EXPECT_EQ(fires, (std::vector<double>{100}));
    scheduler.advance(101);
    EXPECT_EQ(fires, (std::vector<double>{100, 101}));
}

TEST_F(Clocked, StoppingInsideItsOwnCallbackStopsFurtherFires) {
    auto t = make(10, 0);
    t->addListener(Timer, "stopper", [&](Event&) {
        // Stops at the fire due at 20, so those from 30 to 100 never come. After the restart the
        // count goes on to 3, which this test for exactly 2 lets pass.
        if (t->currentCount() == 2) t->stop();
    });
    t->start();
    scheduler.advance(100);
    EXPECT_EQ(fires.size(), 2u);
    t->start();  // goes on from its count, one delay after the new start
    scheduler.advance(110);
    EXPECT_EQ(fires.back(), 110);
}

TEST_F(Clocked, ATimerTheGameNoLongerHoldsStillFires) {
    // The returned pointer dies at the end of this statement, so the scheduler itself has to keep
    // a started timer alive.
    make(50, 1)->start();
    scheduler.advance(60);
    EXPECT_EQ(fires, (std::vector<double>{50}));
}

TEST_F(Clocked, TimersFireInDueOrderAcrossTimers) {
    std::vector<int> order;
    auto a = scheduler.createTimer(30, 1);
    auto b = scheduler.createTimer(20, 1);
    a->addListener(Timer, "a", [&](Event&) { order.push_back(1); });
    b->addListener(Timer, "b", [&](Event&) { order.push_back(2); });
    a->start();
    b->start();
    // One step covers both due times, so the order comes from 20 being before 30 and not from a
    // being started first.
    scheduler.advance(100);
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST(TimerOrder, TimersDueAtTheSameMomentFireInTheOrderTheyWereStarted) {
    struct Start {
        double at, delay;
    };
    struct Case {
        const char* what;
        std::vector<Start> starts;  // in start order
        double meet;                // when every one of them is due
    };
    // In the second case the 20 ms timer fires at 20 and is due again at 40 together with the
    // longer one; it still goes first, because its place comes from its start and not from its
    // latest fire. In the third, 0 + 30 and 10 + 20 meet at 30.
    const Case cases[] = {
        {"same delay, started together", {{0, 50}, {0, 50}, {0, 50}}, 50},
        {"a repeating timer meets a longer one", {{0, 20}, {0, 40}}, 40},
        {"a later start with a shorter delay", {{0, 30}, {10, 20}}, 30},
    };
    for (const Case& c : cases) {
        rt::Scheduler clock;
        std::vector<int> atMeet;
        std::vector<std::shared_ptr<rt::Timer>> timers;
        for (size_t i = 0; i < c.starts.size(); ++i) {
            // Brings the clock to each start time in turn, so the starts of a case must be listed
            // in rising order.
            clock.advance(c.starts[i].at);
            auto t = clock.createTimer(c.starts[i].delay, 0);
            t->addListener(Timer, "record", [&, i](Event&) {
                // The timers repeat without end, so fires before the meeting are left out. The
                // exact comparison works because these small whole numbers are exact in a double.
                if (clock.now() == c.meet) atMeet.push_back(int(i));
            });
            t->start();
            timers.push_back(t);
        }
        clock.advance(c.meet);
        std::vector<int> startOrder;
        for (size_t i = 0; i < c.starts.size(); ++i) startOrder.push_back(int(i));
        EXPECT_EQ(atMeet, startOrder) << c.what;
    }
}

TEST_F(Clocked, AFinishedTimerStartedAgainRunsItsWholeCountAgain) {
    auto t = make(100, 2);
    int completes = 0;
    t->addListener(rt::EventType::TimerComplete, "done", [&](Event&) { ++completes; });
    t->start();
    scheduler.advance(1000);
    EXPECT_EQ(t->currentCount(), 2);
    // A finished timer begins again from count 0, unlike one stopped midway, which keeps its
    // count. Started at 1000, it fires at 1100 and 1200 and completes a second time.
    t->start();
    EXPECT_EQ(t->currentCount(), 0);
    scheduler.advance(2000);
    EXPECT_EQ(fires, (std::vector<double>{100, 200, 1100, 1200}));
    EXPECT_EQ(t->currentCount(), 2);
    EXPECT_EQ(completes, 2);
    EXPECT_FALSE(t->running());
}
