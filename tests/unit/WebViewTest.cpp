// The web view's contract as the game relies on it, played by the headless
// backend's scripted view: reports come from the pump, in order, and nothing
// comes after a dispose, even one made inside a handler.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/backend/headless/ScriptedWebView.h"
#include "runtime/core/CallLog.h"

namespace {

class WebViewTest : public ::testing::Test {
protected:
    // Declared before views, which is built from it: members are constructed in declaration order.
    rt::CallLog log;
    rt::headless::ScriptedWebViews views{log};
    std::vector<std::string> seen;

    std::shared_ptr<rt::WebView> makeWatched() {
        auto view = views.create();
        // The listener holds the view weakly; a shared_ptr captured here would sit in the view's
        // own listener and keep the view alive.
        std::weak_ptr<rt::WebView> weak = view;
        view->addListener(rt::EventType::LocationChange, "test", [this, weak](rt::Event& e) {
            auto& location = static_cast<rt::LocationEvent&>(e);
            auto v = weak.lock();
            // Marks the entry stale when the view is gone or location() differs from the event, so
            // a plain entry also proves that the two agreed during the dispatch.
            seen.push_back("at " + location.location + (v && v->location() == location.location ? "" : " (stale)"));
        });
        view->addListener(rt::EventType::WebViewClosed, "test", [this](rt::Event&) { seen.push_back("closed"); });
        return view;
    }
};

TEST_F(WebViewTest, ALoadShowsItsAddressAtTheNextPumpAndTheLogHidesTheQuery) {
    auto view = makeWatched();
    view->setViewport({0, 0, 960, 540});
    view->load("https://auth.example/dialog?state=SECRET-STATE#frag");
    EXPECT_TRUE(seen.empty());
    views.pump();
    EXPECT_EQ(seen, (std::vector<std::string>{"at https://auth.example/dialog?state=SECRET-STATE#frag"}));
    EXPECT_EQ(log.take(), (std::vector<std::string>{"web create", "web viewport 0 0 960 540",
                                                    "web load https://auth.example/dialog"}));
}

TEST_F(WebViewTest, NothingComesAfterADisposeMadeInsideAHandler) {
    auto view = makeWatched();
    std::shared_ptr<rt::WebView> held = view;
    // Captures held by reference, so the reset empties the test's own pointer; a copy would live
    // on in the listener.
    view->addListener(rt::EventType::LocationChange, "disposer", [&held](rt::Event&) {
        held->dispose();
        held.reset();  // the game's last hold goes while the view dispatches
    });
    auto* scripted = views.current();
    ASSERT_NE(scripted, nullptr);
    scripted->navigate("https://a.example/1");
    scripted->navigate("https://a.example/2");
    scripted->closeByPlayer();
    // Leaves held as the test's only owner. Three reports are queued by now: the first one
    // disposes the view, so the second address and the close must be dropped.
    view.reset();
    views.pump();
    views.pump();
    EXPECT_EQ(seen, (std::vector<std::string>{"at https://a.example/1"}));
    EXPECT_EQ(views.current(), nullptr);
    auto lines = log.take();
    // Exactly one line: letting go of the view after dispose() must not log a second one.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "web dispose"), 1);
}

TEST_F(WebViewTest, ClosedByThePlayerEndsTheView) {
    auto view = makeWatched();
    views.current()->navigate("https://a.example/login");
    views.current()->closeByPlayer();
    views.pump();
    EXPECT_EQ(seen, (std::vector<std::string>{"at https://a.example/login", "closed"}));
    // The close alone disposed the view; the test still owns it and has not called dispose().
    EXPECT_TRUE(view->disposed());
    view->load("https://a.example/again");  // a disposed view loads nothing
    views.pump();
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(WebViewTest, TheNewestOpenViewIsTheCurrentOne) {
    auto first = views.create();
    auto second = views.create();
    EXPECT_EQ(views.current(), second.get());
    second->dispose();
    // Disposing the newest falls back to the older view, which is still open.
    EXPECT_EQ(views.current(), first.get());
}

}  // namespace
