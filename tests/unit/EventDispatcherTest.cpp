#include <gtest/gtest.h>

#include <vector>

#include "runtime/events/EventDispatcher.h"

using rt::Event;
using rt::EventDispatcher;

TEST(EventDispatcher, SameNameTwiceAddsOneListener) {
    EventDispatcher d;
    int calls = 0;
    EXPECT_TRUE(d.addListener("x", "h", [&](Event&) { ++calls; }));
    EXPECT_FALSE(d.addListener("x", "h", [&](Event&) { calls += 100; }));
    Event e("x");
    d.dispatch(e);
    EXPECT_EQ(calls, 1);
}

TEST(EventDispatcher, HandlerMayRemoveItselfAndOthersDuringDispatch) {
    EventDispatcher d;
    std::vector<std::string> ran;
    d.addListener("x", "a", [&](Event&) {
        ran.push_back("a");
        d.removeListener("x", "a");
        d.removeListener("x", "b");
    });
    d.addListener("x", "b", [&](Event&) { ran.push_back("b"); });
    d.addListener("x", "c", [&](Event&) { ran.push_back("c"); });
    Event e("x");
    d.dispatch(e);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "c"}));
    Event again("x");
    d.dispatch(again);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "c", "c"}));
}

TEST(EventDispatcher, ListenerAddedDuringDispatchWaitsForNextEvent) {
    EventDispatcher d;
    int late = 0;
    d.addListener("x", "a", [&](Event&) { d.addListener("x", "late", [&](Event&) { ++late; }); });
    Event e("x");
    d.dispatch(e);
    EXPECT_EQ(late, 0);
    Event e2("x");
    d.dispatch(e2);
    EXPECT_EQ(late, 1);
}
