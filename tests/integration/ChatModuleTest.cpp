// The chat button on the menu, played through the driver against a loopback
// content server: the first download, stored copies stacking up over every
// screen, and taps while the download still runs.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "../support/LoopbackServer.h"
#include "DriverRun.h"

namespace fs = std::filesystem;

namespace {


const fs::path kChatFile = fs::path(HC_SOURCE_DIR) / "assets" / "modules" / "chat.lua";

class ChatModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto settings = nlohmann::json::parse(hctest::readWholeFile(fs::path(HC_SOURCE_DIR) / "assets" / "settings.json"));
        settings["contentServerUrl"] = server.url("/modules/");
        std::ofstream(dir.path() / "settings.json") << settings.dump(1);
    }
    hctest::DriverResult run(const std::string& script) {
        return hctest::runDriver(script, dir.path(), {"--settings", (dir.path() / "settings.json").string()});
    }
    std::optional<std::string> stored() const {
        auto p = dir.path() / "pirolo" / "chat.lua";
        return fs::exists(p) ? std::optional<std::string>(hctest::readWholeFile(p)) : std::nullopt;
    }
    int gets() const {
        int n = 0;
        for (const auto& r : server.received()) n += r.path == "/modules/chat.lua";
        return n;
    }

    testsupport::LoopbackServer server;
    hctest::TempDir dir;
};

}  // namespace

TEST_F(ChatModuleTest, TheFirstTapDownloadsStoresMarksAndShowsIt) {
    const std::string bytes = hctest::readWholeFile(kChatFile);
    server.body("/modules/chat.lua", bytes);
    auto r =
        run("start\nadvance 1600\ntap gr\nnet-wait 3000\nstore /localhost chatv\nget chat1/panel visible\n"
            "tap chat1/panel/close\nget chat1/panel visible\n");
    EXPECT_EQ(r.lines,
              (std::vector<std::string>{"text \"1\"", "chat1/panel visible true", "chat1/panel visible false"}));
    EXPECT_EQ(stored(), bytes);
    EXPECT_EQ(gets(), 1);
}

TEST_F(ChatModuleTest, EachTapWithAStoredCopyAddsOneMoreOverTheLaterScreens) {
    fs::create_directories(dir.path() / "pirolo");
    std::ofstream(dir.path() / "pirolo" / "chat.lua", std::ios::binary) << hctest::readWholeFile(kChatFile);
    auto r =
        run("store-set /localhost chatv text 1\nstart\nadvance 1600\ntap gr\ntap gr\ntap gr\nadvance 100\n"
            "tap faq\nadvance 100\nscreen\nget chat1/panel visible\nget chat2/panel visible\n"
            "get chat3/panel visible\nget chat4/panel visible\n");
    EXPECT_EQ(r.lines,
              (std::vector<std::string>{"4", "chat1/panel visible true", "chat2/panel visible true",
                                        "chat3/panel visible true", "error: get: no object at 'chat4/panel'"}));
    EXPECT_EQ(gets(), 0);
}

TEST_F(ChatModuleTest, ATapWhileTheDownloadRunsStartsNothingMore) {
    const std::string bytes = hctest::readWholeFile(kChatFile);
    server.paced("/modules/chat.lua", bytes, 2048, std::chrono::milliseconds(20));
    auto r =
        run("start\nadvance 1600\ntap gr\nadvance 34\ntap gr\ntap gr\nnet-wait 5000\n"
            "get chat1/panel visible\nget chat2/panel visible\n");
    EXPECT_EQ(r.lines,
              (std::vector<std::string>{"chat1/panel visible true", "error: get: no object at 'chat2/panel'"}));
    EXPECT_EQ(gets(), 1);
}

TEST_F(ChatModuleTest, AFailedDownloadIsQuietAndTheNextTapTriesAgain) {
    server.status("/modules/chat.lua", 404);
    auto r =
        run("start\nadvance 1600\ntap gr\nnet-wait 3000\nstore /localhost chatv\nget chat1/panel visible\n"
            "tap gr\nnet-wait 3000\nscreen\n");
    EXPECT_EQ(r.lines, (std::vector<std::string>{"text \"0\"", "error: get: no object at 'chat1/panel'", "1"}));
    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_EQ(gets(), 2);
}

// A server that trickles the module fast enough for the low-speed rule never
// completes it: the download's time limit (cut short here) fails it like any
// other failure, so the next tap tries again.
TEST_F(ChatModuleTest, ATricklingDownloadRunsOutOfTimeAndTheNextTapTriesAgain) {
    server.paced("/modules/chat.lua", hctest::readWholeFile(kChatFile), 2, std::chrono::milliseconds(200));
    auto r = run("net-time-limit 700\nstart\nadvance 1600\ntap gr\nnet-wait 20000\nstore /localhost chatv\n"
                 "get chat1/panel visible\ntap gr\nnet-wait 300\n");
    EXPECT_EQ(r.lines, (std::vector<std::string>{"text \"0\"", "error: get: no object at 'chat1/panel'"}));
    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_EQ(gets(), 2);
    EXPECT_NE(hctest::readWholeFile(dir.path() / "stderr.txt").find("chat.lua failed"), std::string::npos);
}

// The chat waits on its timer between messages: with it open over the menu at
// rest, or over help, the game has no frames to run until the chat's next tick.
TEST_F(ChatModuleTest, AnOpenChatWakesTheGameOnlyForItsTicks) {
    fs::create_directories(dir.path() / "pirolo");
    std::ofstream(dir.path() / "pirolo" / "chat.lua", std::ios::binary) << hctest::readWholeFile(kChatFile);
    auto r = run("store-set /localhost chatv text 1\nstart\nadvance 1600\ntap gr\nadvance 100\nnext-wake\n"
                 "tap faq\nadvance 500\nnext-wake\nget chat1/panel visible\n");
    ASSERT_EQ(r.lines.size(), 3u) << r.lineStarting("error");
    EXPECT_EQ(r.lines[0].rfind("next-wake timer ", 0), 0u) << r.lines[0];
    EXPECT_EQ(r.lines[1].rfind("next-wake timer ", 0), 0u) << r.lines[1];
    EXPECT_EQ(r.lines[2], "chat1/panel visible true");
}
