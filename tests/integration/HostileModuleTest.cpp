// Hostile modules served by a loopback content server whose digests the
// settings accept, played through the driver: each one is stopped with one log
// line and its objects cleared, the game answers the next command, the back key
// leaves the stage host and the menu still works. And a stored copy that is not
// a regular file neither blocks the game nor loads: it is fetched again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "../support/LoopbackServer.h"
#include "DriverRun.h"
#include "runtime/net/Sha256.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(HC_SOURCE_DIR) / "tests" / "fixtures" / "hostile-modules";

struct Served {
    testsupport::LoopbackServer server;
    hctest::TempDir dir;

    // Settings that point at the server and accept `bytes` as the module under `digestKey`.
    Served(const std::string& digestKey, const std::string& bytes) {
        auto settings =
            nlohmann::json::parse(hctest::readWholeFile(fs::path(HC_SOURCE_DIR) / "assets" / "settings.json"));
        settings["contentServerUrl"] = server.url("/modules/");
        settings[digestKey] = rt::toHex(rt::sha256(bytes));
        std::ofstream(dir.path() / "settings.json") << settings.dump(1);
    }
    hctest::DriverResult run(const std::string& script) {
        return hctest::runDriver(script, dir.path(), {"--settings", (dir.path() / "settings.json").string()});
    }
    std::vector<std::string> logLines(const std::string& part) const {
        std::vector<std::string> out;
        std::istringstream in(hctest::readWholeFile(dir.path() / "stderr.txt"));
        for (std::string line; std::getline(in, line);)
            if (line.find(part) != std::string::npos) out.push_back(line);
        return out;
    }
};

// One hostile module for each way a module once stalled, bloated or aborted the game.
struct Hostile {
    const char* file;
    const char* why;  // a part of its stop line
};
const Hostile kHostile[] = {
    {"slow-timer.lua", "frame"},
    {"frame-handlers.lua", "frame"},
    {"many-timers.lua", "frame"},
    {"svg-shapes.lua", "the svg would take"},
    {"svg-large.lua", "field 'svg' must be shorter"},
    {"rects.lua", "drawing over the module's allowance"},
    {"texts.lua", "text over the module's pixel allowance"},
    {"stores.lua", "host calls in one frame"},
    {"sort.lua", "table.sort of more than"},
};

}  // namespace

TEST(HostileModule, EachIsStoppedAndTheGamePlaysOn) {
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.file);
        const std::string bytes = hctest::readWholeFile(kFixtures / h.file);
        ASSERT_FALSE(bytes.empty());
        Served s("stageOneDigest", bytes);
        s.server.body("/modules/cat stage 1.lua", bytes);
        auto r = s.run(
            "store-set /localhost stage text 2\nstart\nadvance 1600\ntap igrap\ntap igra/kot2\n"
            "net-wait 5000\nadvance 3000\nscreen\nget loader1/mine visible\nback\nscreen\ntap faq\nscreen\n");
        EXPECT_EQ(r.lines,
                  (std::vector<std::string>{"6", "error: get: no object at 'loader1/mine'", "1", "4"}));
        auto stopped = s.logLines("module 'cat stage 1' stopped:");
        ASSERT_EQ(stopped.size(), 1u);
        EXPECT_NE(stopped[0].find(h.why), std::string::npos) << stopped[0];
    }
}

TEST(HostileModule, AStoredCopyThatIsNotARegularFileIsFetchedAgain) {
    const std::string chat = hctest::readWholeFile(fs::path(HC_SOURCE_DIR) / "assets" / "modules" / "chat.lua");
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Served s("chatDigest", chat);
        s.server.body("/modules/chat.lua", chat);
        fs::create_directories(s.dir.path() / "pirolo");
        c.make(s.dir.path() / "pirolo" / "chat.lua");
        auto r = s.run(
            "store-set /localhost chatv text 1\nstart\nadvance 1600\ntap gr\nnet-wait 3000\nadvance 100\n"
            "get chat1/panel visible\nscreen\n");
        EXPECT_EQ(r.lines, (std::vector<std::string>{"chat1/panel visible true", "1"}));
        EXPECT_EQ(s.server.received().size(), 1u);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(s.dir.path() / "pirolo" / "chat.lua")));
        EXPECT_EQ(hctest::readWholeFile(s.dir.path() / "pirolo" / "chat.lua"), chat);
    }
}
