// The image views' picture source over HTTP: a picture arrives decoded, every
// failure (status, not a picture, too big, refused address) gives nullptr
// later, and nothing runs after the loader or the view is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "../support/LoopbackServer.h"
#include "../support/TempDir.h"
#include "runtime/core/Log.h"
#include "runtime/gfx/ImageIO.h"
#include "runtime/net/HttpClient.h"
#include "runtime/scene/Views.h"
#include "runtime/services/ImageLoader.h"

namespace fs = std::filesystem;
using testsupport::LoopbackServer;

namespace {

// The picture goes through a real file because writePng takes a path. `dir` lives until the
// function returns, so the file is still there while it is read back, and binary mode keeps the
// bytes unchanged on every platform.
std::string pngBytes(int width, int height) {
    rt::Bitmap b(width, height, rt::Color{200, 100, 50, 255});
    hctest::TempDir dir{"hc-imageloader-"};
    const fs::path file = dir / "picture.png";
    EXPECT_TRUE(rt::writePng(b, file.string()));
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ImageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldSink = rt::setLogSink([](const std::string&) {});
        server.body("/cat.png", pngBytes(8, 6), "image/png");
        // Only the width of this one exceeds a 64-pixel limit; its height of 4 is well inside, so
        // a loader that checked the height alone would let it through.
        server.body("/wide.png", pngBytes(100, 4), "image/png");
        server.body("/page.html", "<html>not a picture</html>", "text/html");
        server.status("/gone.png", 404);
    }
    void TearDown() override { rt::setLogSink(m_oldSink); }

    // Polls until the callback ran; a bound keeps a broken client from hanging the test.
    void pollUntil(const bool& done) {
        // `done` is taken by reference so the loop sees the callback change it; a copy would stay
        // false and the loop would run its full ten seconds.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done && std::chrono::steady_clock::now() < deadline) {
            http.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Members are destroyed in reverse order, so the client goes before the server it talks to.
    // Keep `server` declared first.
    LoopbackServer server;
    rt::HttpClient http;
    rt::LogSink m_oldSink;
};

TEST_F(ImageLoaderTest, APictureArrivesDecodedAndEveryFailureGivesNothing) {
    // The first limit is the byte cap and the second the longest side in pixels.
    rt::ImageLoader loader(http, {1024, 64});
    struct Case {
        std::string url;
        bool picture;
    };
    // The last three never get an answer from a server: nothing listens on the port, and the other
    // two addresses are not http. They must still reach the callback, with nullptr.
    const Case cases[] = {
        {server.url("/cat.png"), true},
        {server.url("/gone.png"), false},
        {server.url("/page.html"), false},
        {server.url("/wide.png"), false},  // wider than 64 pixels
        {"http://127.0.0.1:" + std::to_string(testsupport::unusedPort()) + "/x.png", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
    };
    for (const Case& c : cases) {
        bool done = false;
        std::shared_ptr<rt::Bitmap> got;
        loader.load(c.url, [&](std::shared_ptr<rt::Bitmap> b) {
            got = std::move(b);
            done = true;
        });
        EXPECT_FALSE(done) << c.url << ": the answer comes later, never inside load()";
        pollUntil(done);
        ASSERT_TRUE(done) << c.url;
        EXPECT_EQ(got != nullptr, c.picture) << c.url;
        if (c.picture) {
            EXPECT_EQ(got->width(), 8);
            EXPECT_EQ(got->height(), 6);
        }
    }
}

TEST_F(ImageLoaderTest, AnAnswerOverTheByteCapIsRefused) {
    // The side limit of 2048 is far above 8 x 6, so only the byte cap can refuse here. A PNG's
    // signature and header chunk alone take 8 + 25 = 33 bytes.
    rt::ImageLoader loader(http, {20, 2048});  // the 8 x 6 picture is larger than 20 bytes
    bool done = false;
    // Starts as a real bitmap, so finding nullptr at the end proves that the callback delivered
    // it.
    std::shared_ptr<rt::Bitmap> got = std::make_shared<rt::Bitmap>();
    loader.load(server.url("/cat.png"), [&](std::shared_ptr<rt::Bitmap> b) {
        got = std::move(b);
        done = true;
    });
    pollUntil(done);
    ASSERT_TRUE(done);
    EXPECT_EQ(got, nullptr);
}

TEST_F(ImageLoaderTest, NothingRunsAfterTheLoaderIsGone) {
    bool called = false;
    {
        // No poll runs inside this block, so the loader is destroyed with its request still open.
        // `called` sits outside the block, so a late callback would have a live variable to set
        // and would be noticed.
        rt::ImageLoader loader(http);
        loader.load(server.url("/cat.png"), [&](std::shared_ptr<rt::Bitmap>) { called = true; });
    }
    // About 200 ms of polling gives the server time to answer; with too few rounds the test could
    // pass just because nothing had arrived yet.
    for (int i = 0; i < 200; ++i) {
        http.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(called);
    EXPECT_EQ(http.inFlight(), 0u);
}

TEST_F(ImageLoaderTest, AnImageViewShowsTheLatestSourceOnlyAndNothingOnFailure) {
    rt::ImageLoader loader(http);
    auto view = std::make_unique<rt::ImageView>("user_photoz", &loader);
    view->setSource(server.url("/cat.png"));
    // The replacement is not a picture, so the right end state is nullptr. If the first answer
    // were still applied, the view would show the cat.
    view->setSource(server.url("/page.html"));  // replaces the first before it arrives
    // The view takes its answer internally and offers no callback to wait for, so this waits until
    // the client has no open request, for at most 2000 rounds.
    auto settle = [&] {
        for (int i = 0; i < 2000 && http.inFlight() > 0; ++i) {
            http.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    settle();
    EXPECT_EQ(view->picture(), nullptr);
    view->setSource(server.url("/cat.png"));
    settle();
    ASSERT_NE(view->picture(), nullptr);
    EXPECT_EQ(view->picture()->width(), 8);
    // The view dies with its screen while a picture is on its way.
    view->setSource(server.url("/cat.png"));
    // The loader outlives the view here, so the answer still comes in. Nothing is checked
    // afterwards: the test is that delivering it does not touch the destroyed view.
    view.reset();
    settle();
}

}  // namespace
