// The desktop web view's side of its helper program, driven with small
// stand-in helpers: the start without a shell, every address on the helper's
// input and never on its command line, the place over the game's window, the
// player closing the window, a missing helper, an address it cannot be given.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../support/TempDir.h"
#include "runtime/backend/sdl/WebKitView.h"

namespace fs = std::filesystem;

namespace {

class WebViewHelperTest : public ::testing::Test {
protected:

    fs::path helper(const std::string& body) {
        fs::path p = m_dir / "helper.sh";
        std::ofstream(p) << "#!/bin/sh\n" << body;
        fs::permissions(p, fs::perms::owner_all);
        return p;
    }

    void watch(rt::WebView& view) {
        view.addListener(rt::EventType::LocationChange, "test",
                         [this](rt::Event& e) { seen.push_back(static_cast<rt::LocationEvent&>(e).location); });
        view.addListener(rt::EventType::WebViewClosed, "test", [this](rt::Event&) { seen.push_back("closed"); });
    }

    // Pumps until the condition holds; gives up after a bound, so a broken
    // helper fails the test instead of hanging it.
    void pumpUntil(rt::sdl::WebKitViews& views, const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            views.pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        views.pump();
    }

    hctest::TempDir m_temp{"hc-webview-"};
    const std::filesystem::path m_dir = m_temp.path();
    std::vector<std::string> seen;
};

TEST_F(WebViewHelperTest, ReportsEachLineAndLoadsOnItsInput) {
    rt::sdl::WebKitViews views(
        helper("echo \"$# $1 $2 $3 $4\"\n"
               "read first; echo \"$first\"\n"
               "while read line; do echo \"got $line\"; done\n"
               "touch \"$(dirname \"$0\")/ended\"\n"));
    auto view = views.create();
    watch(*view);
    view->setViewport({0, 0, 960, 540});
    view->load("https://auth.example/start?x=1&y='2'");
    pumpUntil(views, [&] { return seen.size() >= 2; });
    ASSERT_GE(seen.size(), 2u);
    // Four arguments, the place alone: the address came on the input.
    EXPECT_EQ(seen[0], "4 0 0 960 540");
    EXPECT_EQ(seen[1], "https://auth.example/start?x=1&y='2'");
    EXPECT_EQ(view->location(), seen[1]);
    view->load("https://auth.example/next");
    pumpUntil(views, [&] { return seen.size() >= 3; });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2], "got https://auth.example/next");
    // Disposed: the helper's input closes, it ends, and nothing more is reported.
    view->dispose();
    pumpUntil(views, [&] { return fs::exists(m_dir / "ended"); });
    EXPECT_TRUE(fs::exists(m_dir / "ended"));
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(WebViewHelperTest, TheWindowOpensOverTheGameWindowAtItsPlaceAndSize) {
    struct Case {
        const char* what;
        std::optional<rt::ViewRect> gameWindow;
        rt::ViewRect viewport;
        std::string place;
    };
    const Case cases[] = {
        {"a window at the stage's size", rt::ViewRect{200, 120, 960, 540}, {0, 0, 960, 540}, "200 120 960 540"},
        {"a larger window elsewhere", rt::ViewRect{1280, 40, 1920, 1080}, {0, 0, 960, 540}, "1280 40 1920 1080"},
        {"a window on a screen to the left", rt::ViewRect{-1600, 0, 1600, 900}, {0, 0, 960, 540}, "-1600 0 1600 900"},
        {"half the stage in a doubled window", rt::ViewRect{10, 20, 1920, 1080}, {480, 270, 480, 270},
         "970 560 960 540"},
        {"no place known", std::nullopt, {0, 0, 960, 540}, "0 0 960 540"},
    };
    for (const Case& c : cases) {
        seen.clear();
        rt::sdl::WebKitViews views(helper("echo \"$1 $2 $3 $4\"\nread first\nread more\n"), [&c] { return c.gameWindow; });
        auto view = views.create();
        watch(*view);
        view->setViewport(c.viewport);
        view->load("https://auth.example/start");
        pumpUntil(views, [&] { return !seen.empty(); });
        EXPECT_EQ(seen, std::vector<std::string>{c.place}) << c.what;
        view->dispose();
    }
}

// An address that is not one line is never given to the helper: the view
// closes at once, as when the player closes it, so the sign-in buttons return.
TEST_F(WebViewHelperTest, AnAddressThatIsNotOneLineClosesTheView) {
    for (const std::string& url : {std::string("https://auth.example/a\nhttps://evil.example/"),
                                   std::string("https://auth.example/a\r"), "https://auth.example/" + std::string(70000, 'a')}) {
        seen.clear();
        rt::sdl::WebKitViews views(helper("read first\nread more\n"));
        auto view = views.create();
        watch(*view);
        view->load(url);
        views.pump();
        EXPECT_EQ(seen, (std::vector<std::string>{"closed"}));
        EXPECT_TRUE(view->disposed());
    }
}

TEST_F(WebViewHelperTest, AHelperThatEndsIsTheWindowClosedByThePlayer) {
    rt::sdl::WebKitViews views(helper("echo https://auth.example/login\nexit 0\n"));
    auto view = views.create();
    watch(*view);
    view->load("https://auth.example/start");
    pumpUntil(views, [&] { return seen.size() >= 2; });
    EXPECT_EQ(seen, (std::vector<std::string>{"https://auth.example/login", "closed"}));
    EXPECT_TRUE(view->disposed());
}

TEST_F(WebViewHelperTest, AMissingHelperReportsClosedAtTheNextPump) {
    rt::sdl::WebKitViews views(m_dir / "no-such-helper");
    auto view = views.create();
    watch(*view);
    view->load("https://auth.example/start");
    EXPECT_TRUE(seen.empty());
    views.pump();
    EXPECT_EQ(seen, (std::vector<std::string>{"closed"}));
}

TEST_F(WebViewHelperTest, AnOverlongLineIsDroppedAndTheNextOneCounts) {
    rt::sdl::WebKitViews views(
        helper("head -c 200000 /dev/zero | tr '\\0' 'a'\n"
               "echo\n"
               "echo https://auth.example/after\n"
               "read first\nread more\n"));
    auto view = views.create();
    watch(*view);
    view->load("https://auth.example/start");
    pumpUntil(views, [&] { return !seen.empty(); });
    EXPECT_EQ(seen, (std::vector<std::string>{"https://auth.example/after"}));
    view->dispose();
}

}  // namespace
