/*
 * Checks how listeners, known by an event type and a name, are added, run and ended. The first
 * tests use the dispatcher directly and change its listeners while an event is being dispatched.
 * The later ones hold a listener through a Connection, which ends it when destroyed or
 * disconnected, and check that a handle touches no listener but its own, even after a move or once
 * the dispatcher is gone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/events/EventDispatcher.h"

using rt::Event;
using rt::EventDispatcher;

TEST(EventDispatcher, SameNameTwiceAddsOneListener) {
    EventDispatcher d;
    int calls = 0;
    EXPECT_TRUE(d.addListener("x", "h", [&](Event&) { ++calls; }));
    // The refused handler adds 100, so a replaced listener would give 100 and a doubled one 101.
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
        // b has not had its turn yet, so its removal must hold for the event already under way,
        // while c must not be skipped as the list shrinks.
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
    // The second event runs this handler again, but the name is taken by then, so late stays a
    // single listener and counts 1.
    d.addListener("x", "a", [&](Event&) { d.addListener("x", "late", [&](Event&) { ++late; }); });
    Event e("x");
    d.dispatch(e);
    EXPECT_EQ(late, 0);
    Event e2("x");
    d.dispatch(e2);
    EXPECT_EQ(late, 1);
}

// ---- connections: a listener as an object that ends it ----

TEST(EventDispatcherConnection, EndsItsListenerWhenDestroyedOrDisconnected) {
    EventDispatcher d;
    int calls = 0;
    {
        rt::Connection c = d.listen("x", "h", [&](Event&) { ++calls; });
        EXPECT_TRUE(c.connected());
        Event e("x");
        d.dispatch(e);
    }
    EXPECT_FALSE(d.hasListener("x", "h"));
    rt::Connection c = d.listen("x", "h", [&](Event&) { ++calls; });
    c.disconnect();
    c.disconnect();
    EXPECT_FALSE(c.connected());
    Event e("x");
    d.dispatch(e);
    EXPECT_EQ(calls, 1);
}

TEST(EventDispatcherConnection, ATakenNameGivesAnEmptyConnectionAndKeepsTheFirstListener) {
    EventDispatcher d;
    std::vector<std::string> ran;
    rt::Connection first = d.listen("x", "h", [&](Event&) { ran.push_back("first"); });
    {
        rt::Connection second = d.listen("x", "h", [&](Event&) { ran.push_back("second"); });
        // The empty connection is destroyed at the end of this block and must not take the first
        // listener with it.
        EXPECT_FALSE(second);
    }
    Event e("x");
    d.dispatch(e);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
}

TEST(EventDispatcherConnection, AnOldConnectionNeverTakesALaterListenerOfItsName) {
    EventDispatcher d;
    int calls = 0;
    rt::Connection old = d.listen("x", "spin", [&](Event&) { calls += 100; });
    d.removeListener("x", "spin");
    EXPECT_FALSE(old.connected());
    rt::Connection again = d.listen("x", "spin", [&](Event&) { ++calls; });
    // The old handle shares type and name with the new listener, so ending by name alone would
    // remove the wrong one.
    old.disconnect();
    Event e("x");
    d.dispatch(e);
    EXPECT_EQ(calls, 1);
}

TEST(EventDispatcherConnection, MovingHandsOverTheListenerAndTheDispatcherMayDieFirst) {
    // Declared outside the block so that it outlives the dispatcher; disconnecting it afterwards
    // must do nothing.
    rt::Connection kept;
    int calls = 0;
    {
        EventDispatcher d;
        rt::Connection c = d.listen("x", "h", [&](Event&) { ++calls; });
        kept = std::move(c);
        EXPECT_FALSE(c.connected());
        c.disconnect();  // the moved-from handle ends nothing
        EXPECT_TRUE(d.hasListener("x", "h"));
        Event e("x");
        d.dispatch(e);
    }
    EXPECT_FALSE(kept.connected());
    kept.disconnect();
    EXPECT_EQ(calls, 1);
}

TEST(EventDispatcherConnection, AHandlerMayEndItsOwnAndALaterConnectionWhileItRuns) {
    EventDispatcher d;
    std::vector<std::string> ran;
    rt::Connection a, b;
    a = d.listen("x", "a", [&](Event&) {
        ran.push_back("a");
        // The handler goes on to use b after ending itself, so its captures must stay alive until
        // it returns.
        a.disconnect();
        b.disconnect();
    });
    b = d.listen("x", "b", [&](Event&) { ran.push_back("b"); });
    Event e("x");
    d.dispatch(e);
    Event again("x");
    d.dispatch(again);
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
}
