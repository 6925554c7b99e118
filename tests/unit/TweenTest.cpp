/*
 * Checks tweens against a hand-driven clock. The manager reads the time through a lambda over the
 * fixture's own number, so a step moves that number first and then updates, and nothing depends on
 * real time. Steps are in milliseconds, while tween durations are in seconds.
 */
#include <gtest/gtest.h>

#include "runtime/time/Tween.h"

namespace {
struct TweenFixture : ::testing::Test {
    double now = 0;
    rt::TweenManager tweens{[this] { return now; }};
    rt::Node arrow{"mcArrow"};
    int finished = 0;
    void step(double ms) {
        now += ms;
        tweens.update();
    }
};
}  // namespace

TEST_F(TweenFixture, RunsFromBeginToFinishAndReportsTheEndOnce) {
    auto t = tweens.tween(arrow, "alpha", rt::Easing::Linear, 1, 0, 1.0);
    t->addListener(rt::EventType::MotionFinish, "f", [&](rt::Event&) { ++finished; });
    step(500);
    EXPECT_NEAR(arrow.alpha(), 0.5, 1e-9);
    // The clock now stands at 1100 ms of a 1000 ms tween, so alpha must stop at exactly 0 and not
    // run on to -0.1.
    step(600);
    EXPECT_DOUBLE_EQ(arrow.alpha(), 0);
    step(100);
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenFixture, StopSendsNoFinishAndStartRestartsFromTheBegin) {
    auto t = tweens.tween(arrow, "rotation", rt::Easing::StrongEaseOut, 0, 90, 3.0);
    t->addListener(rt::EventType::MotionFinish, "f", [&](rt::Event&) { ++finished; });
    step(1000);
    t->stop();
    step(5000);
    EXPECT_EQ(finished, 0);
    t->start();
    EXPECT_DOUBLE_EQ(arrow.rotation(), 0);
    step(3000);
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenFixture, StrongEaseOutIsQuintic) {
    // Halfway, 1 - (1 - 0.5)^5 = 1 - 1/32 = 0.96875.
    EXPECT_NEAR(rt::ease(rt::Easing::StrongEaseOut, 0.5), 1 - 1.0 / 32, 1e-12);
    EXPECT_DOUBLE_EQ(rt::ease(rt::Easing::ElasticEaseOut, 1), 1);
}

TEST_F(TweenFixture, ATweenOnAnObjectThatDiedEndsQuietly) {
    auto node = std::make_unique<rt::Node>("gone");
    auto t = tweens.tween(*node, "alpha", rt::Easing::Linear, 1, 0, 1.0);
    node.reset();
    step(500);
    EXPECT_FALSE(t->running());
}
