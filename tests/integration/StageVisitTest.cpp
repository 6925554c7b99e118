// The two stage hosts played through the driver against a loopback content
// server: download, storage, loading, the Tick and Exit signals, and every way a
// download can go wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "../support/LoopbackServer.h"
#include "DriverRun.h"

namespace fs = std::filesystem;

namespace {


// Reads the module straight from the source tree's assets, so a test can serve, store and compare
// the very same bytes.
std::string shipped(const std::string& baseName) {
    return hctest::readWholeFile(fs::path(HC_SOURCE_DIR) / "assets" / "modules" / (baseName + ".lua"));
}

// A data folder, a loopback server and settings whose contentServerUrl points at it.
struct World {
    testsupport::LoopbackServer server;
    hctest::TempDir dir;
    std::string folder;

    // With no argument the settings point at this object's own server; a given URL takes its
    // place, which the tests use for a port where nothing listens. The shipped settings are loaded
    // and one key is replaced, so everything else stays as in a normal run. The temporary stream
    // closes at the end of its statement, so the file is complete before a run starts.
    explicit World(std::optional<std::string> contentUrl = std::nullopt) {
        folder = contentUrl.value_or(server.url("/modules/"));
        auto settings = nlohmann::json::parse(hctest::readWholeFile(fs::path(HC_SOURCE_DIR) / "assets" / "settings.json"));
        settings["contentServerUrl"] = folder;
        std::ofstream(dir.path() / "settings.json") << settings.dump(1);
    }
    // Puts a file where stored modules are looked for, replacing one of the same name. Binary mode
    // keeps line ends untouched, so later comparisons are byte for byte.
    void store(const std::string& fileName, const std::string& bytes) {
        fs::create_directories(dir.path() / "pirolo");
        std::ofstream(dir.path() / "pirolo" / fileName, std::ios::binary) << bytes;
    }
    // A missing file gives nullopt, which keeps "never written" apart from "written but empty".
    std::optional<std::string> stored(const std::string& fileName) const {
        auto p = dir.path() / "pirolo" / fileName;
        if (!fs::exists(p)) return std::nullopt;
        return hctest::readWholeFile(p);
    }
    hctest::DriverResult run(const std::string& script) {
        return hctest::runDriver(script, dir.path(), {"--settings", (dir.path() / "settings.json").string()});
    }
};

// Both scripts end with the tap that opens the stage. Store values a stage reads on opening must
// therefore come before them in a script, and checks after them.
const char* kToStageOne = "start\nadvance 1600\ntap igrap\ntap igra/kot2\n";
const char* kToStageTwo = "start\nadvance 1600\ntap igrap\ntap igra/kot3\n";

// The lines after the first line equal to `marker`.
std::vector<std::string> after(const hctest::DriverResult& r, const std::string& marker) {
    // Stops at the first match. A marker that never appears gives an empty list, the same as a
    // marker on the last line.
    auto it = std::find(r.lines.begin(), r.lines.end(), marker);
    return it == r.lines.end() ? std::vector<std::string>{} : std::vector<std::string>(it + 1, r.lines.end());
}

}  // namespace

TEST(StageVisit, DownloadShowsProgressStoresMarksAndLoads) {
    World w;
    const std::string bytes = shipped("cat stage 1");
    // Sent 4096 bytes at a time with 5 ms between, so the transfer is still under way when the
    // script first reads the label.
    w.server.paced("/modules/cat stage 1.lua", bytes, 4096, std::chrono::milliseconds(5));
    w.store("cat stage 1.lua", "-- an older copy\n");  // a cat-search win set the key back to 2
    // The first read of the label comes right after the tap, before net-wait lets the download go
    // on; the second comes after it. The key starts at 2, which asks for a download although a
    // file is stored, and must end at 1.
    auto r = w.run(std::string("store-set /localhost stage text 2\n") + kToStageOne +
                   "get sta text\nnet-wait 5000\nscreen\nget sta text\nstore /localhost stage\n"
                   "get loader1/cat1 visible\ncalls\n");
    EXPECT_TRUE(r.has("sta text \"0%\"")) << "editor text before any progress";
    EXPECT_TRUE(r.has("6"));
    EXPECT_TRUE(r.has("sta text \"100%\""));
    EXPECT_TRUE(r.has("text \"1\""));
    EXPECT_TRUE(r.has("loader1/cat1 visible true"));
    // The call log shows the space in the name percent-encoded, while the server reports the
    // decoded path.
    EXPECT_TRUE(r.has("http GET " + w.folder + "cat%20stage%201.lua"));
    EXPECT_EQ(w.stored("cat stage 1.lua"), bytes);
    // Exactly one request, so nothing was fetched twice. It is an assertion because the next line
    // indexes the list.
    ASSERT_EQ(w.server.received().size(), 1u);
    EXPECT_EQ(w.server.received()[0].path, "/modules/cat stage 1.lua");
    EXPECT_EQ(r.exitCode, 0);
}

TEST(StageVisit, AStoredCopyLoadsWithNoNetwork) {
    // Nothing listens on this port, so the cat can become visible only if the stored copy was
    // loaded.
    World w("http://127.0.0.1:" + std::to_string(testsupport::unusedPort()) + "/modules/");
    w.store("cat stage 2.lua", shipped("cat stage 2"));
    auto r = w.run(std::string("store-set /localhost stage1 text 1\n") + kToStageTwo +
                   "advance 100\nscreen\nget loader2/cat1 visible\nstore /localhost stage1\ncalls\n");
    EXPECT_TRUE(r.has("7"));
    EXPECT_TRUE(r.has("loader2/cat1 visible true"));
    EXPECT_TRUE(r.has("text \"1\""));
    EXPECT_EQ(r.lineStarting("http "), "");
}

TEST(StageVisit, ADamagedStoredCopyIsFetchedAgain) {
    World w;
    const std::string bytes = shipped("cat stage 1");
    w.server.body("/modules/cat stage 1.lua", bytes);
    w.store("cat stage 1.lua", "-- damaged\n");
    // The key is 1, as for a good copy, so only a look at the file's content can reveal the damage
    // and start the download.
    auto r = w.run(std::string("store-set /localhost stage text 1\n") + kToStageOne +
                   "net-wait 5000\nget loader1/cat1 visible\nstore /localhost stage\n");
    EXPECT_TRUE(r.has("loader1/cat1 visible true"));
    EXPECT_TRUE(r.has("text \"1\""));
    EXPECT_EQ(w.stored("cat stage 1.lua"), bytes);
}

TEST(StageVisit, TicksAreAcknowledgedPacedAndPulsed) {
    World w;
    w.store("cat stage 1.lua", shipped("cat stage 1"));
    std::string script = "store-set /localhost stage text 1\nad-ready yes\n";
    // A tick left from an earlier visit is answered on the first frame.
    script += "store-set /localhost vb text 1000\n";
    script += kToStageOne;
    // This screen command prints the "6" that the check below cuts at, so the output of the first
    // tick stays out of the expected list. Each calls command prints only what was added since the
    // one before.
    script += "advance 34\nstore /localhost vb\ncalls\nscreen\n";
    // Two writes between two frames are one tick; the whole number counts as well.
    script += "store-set /localhost vb text 1000\nstore-set /localhost vb int 1000\nadvance 34\ncalls\n";
    for (int i = 3; i <= 7; ++i)
        script += "store-set /localhost vb text 1000\nadvance 34\ncalls\nstore /localhost vb\n";
    auto r = w.run(script);
    EXPECT_TRUE(r.has("int 3"));
    // No store command follows tick 2 in the script, so it has a pulse but no "int 3" line.
    std::vector<std::string> expected = {"vibrate 150"};  // tick 2
    for (int i = 3; i <= 7; ++i) {
        // The ad work comes before the pulse of the same tick: tick 5 prepares, tick 6 asks
        // whether the ad is ready and presents it. Tick 7 is back to a pulse alone, so the ad is
        // not shown on every later tick.
        if (i == 5) expected.push_back("ad prepareInterstitial");
        if (i == 6) {
            expected.push_back("ad interstitialReady yes");
            expected.push_back("ad presentInterstitial");
        }
        expected.push_back("vibrate 150");
        expected.push_back("int 3");
    }
    EXPECT_EQ(after(r, "6"), expected);
    // The first tick: the acknowledgement and its pulse, on the host's first frames.
    auto first = std::find(r.lines.begin(), r.lines.end(), "int 3");
    ASSERT_NE(first, r.lines.end());
    EXPECT_TRUE(std::find(first, r.lines.end(), "vibrate 150") != r.lines.end());
}

TEST(StageVisit, WithoutVibrationTicksStillPace) {
    World w;
    w.store("cat stage 1.lua", shipped("cat stage 1"));
    std::string script = "store-set /localhost stage text 1\nstore-set /localhost vibra text 0\n";
    script += kToStageOne;
    script += "advance 34\ncalls\nscreen\n";
    // No tick is left over here, so these five are ticks 1 to 5, and the fifth must still prepare
    // the ad. Ticks are counted even when they give no pulse.
    for (int i = 1; i <= 5; ++i) script += "store-set /localhost vb text 1000\nadvance 34\n";
    script += "calls\n";
    auto r = w.run(script);
    EXPECT_EQ(after(r, "6"), std::vector<std::string>{"ad prepareInterstitial"});
}

TEST(StageVisit, ATickAndAnExitOnOneFrameAreAnsweredInThatOrder) {
    World w;
    w.store("cat stage 1.lua", shipped("cat stage 1"));
    // Both keys are written with no advance between them, so the host meets them together. The
    // stage1 key starts at 1 so that the change to 2 on exit can be seen.
    auto r =
        w.run(std::string("store-set /localhost stage text 1\nstore-set /localhost stage1 text 1\n") + kToStageOne +
              "advance 34\ncalls\nscreen\nstore-set /localhost vb text 1000\nstore-set /localhost ex text 1\n"
              "advance 34\ncalls\nscreen\nstore /localhost vb\nstore /localhost ex\nstore /localhost stage1\n"
              "get loader1/cat1 visible\n");
    auto lines = after(r, "6");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "vibrate 150");
    // Then the menu's own set-up: the Exit came second.
    auto menu =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("ad setUnitIds", 0) == 0; });
    EXPECT_NE(menu, lines.end());
    EXPECT_TRUE(r.has("1"));
    // Both signals read back as 3 once answered, and the error line shows that the stage's objects
    // are gone after the return to the menu.
    EXPECT_EQ(after(r, "1"),
              (std::vector<std::string>{"int 3", "int 3", "text \"2\"", "error: get: no object at 'loader1/cat1'"}));
}

TEST(StageVisit, PlayingStageOneToItsEndUnlocksStageTwo) {
    World w;
    w.store("cat stage 1.lua", shipped("cat stage 1"));
    std::string script = std::string("store-set /localhost stage text 1\n") + kToStageOne + "advance 100\n";
    // The script never writes ex itself: after the eighth cat the module has to raise the exit on
    // its own.
    for (int i = 1; i <= 8; ++i) script += "tap loader1/cat" + std::to_string(i) + "\nadvance 100\n";
    script += "advance 3000\nscreen\nstore /localhost stage1\nstore /localhost ex\nstore /localhost vb\n";
    auto r = w.run(script);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"1", "text \"2\"", "int 3", "int 3"}));
}

TEST(StageVisit, StageTwosExitWritesStage2) {
    World w;
    w.store("cat stage 2.lua", shipped("cat stage 2"));
    // The exit is written as a whole number here and as text in the test above; both forms must
    // work. Only stage2 may change, so stage1 is read back as well.
    auto r = w.run(std::string("store-set /localhost stage1 text 1\n") + kToStageTwo +
                   "advance 100\nstore-set /localhost ex int 1\nadvance 34\nscreen\nstore /localhost stage2\n"
                   "store /localhost stage1\n");
    EXPECT_EQ(r.lines, (std::vector<std::string>{"1", "text \"2\"", "text \"1\""}));
}

TEST(StageVisit, ABadDownloadChangesNothingAndTheGamePlaysOn) {
    struct Case {
        const char* what;
        std::function<void(testsupport::LoopbackServer&, const std::string&)> serve;
        bool refusedPort = false;
        bool previousFile = false;
    };
    const std::string path = "/modules/cat stage 1.lua";
    const std::string good = shipped("cat stage 1");
    // The two flags are refusedPort, then previousFile, and both are false when left out. The
    // chunked body is 4 MiB plus 4096 bytes, just past the cap.
    const Case cases[] = {
        {"wrong digest", [&](auto& s, auto& p) { s.body(p, good + "-- changed\n"); }, false, true},
        {"truncated body", [&](auto& s, auto& p) { s.truncated(p, good.size(), good.size() / 2); }},
        {"404", [&](auto& s, auto& p) { s.status(p, 404); }, false, true},
        {"500", [&](auto& s, auto& p) { s.status(p, 500); }},
        {"chunked over the cap", [&](auto& s, auto& p) { s.chunked(p, (4u << 20) + 4096, 64 * 1024); }, false, true},
        {"stall", [&](auto& s, auto& p) { s.stall(p); }},
        {"refused port", nullptr, true, true},
        {"reset mid-stream", [&](auto& s, auto& p) { s.reset(p, 4000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds a fresh World, so no file or server reply carries over to the next one.
        std::optional<World> w;
        if (c.refusedPort)
            w.emplace("http://127.0.0.1:" + std::to_string(testsupport::unusedPort()) + "/modules/");
        else
            w.emplace();
        // The refused-port case has no serve function, and calling an empty std::function would
        // throw.
        if (c.serve) c.serve(w->server, path);
        const std::string previous = "-- the copy from before\n";
        if (c.previousFile) w->store("cat stage 1.lua", previous);
        auto r = w->run(std::string("store-set /localhost stage text 2\n") + kToStageOne +
                        "net-wait 1500\nscreen\nstore /localhost stage\nget loader1/cat1 visible\n"
                        "back\nscreen\ntap faq\nscreen\n");
        // Compares the whole output, so an extra line fails too. The key stays at 2, no cat
        // exists, and back and the faq tap still change the screen.
        EXPECT_EQ(r.lines,
                  (std::vector<std::string>{"6", "text \"2\"", "error: get: no object at 'loader1/cat1'", "1", "4"}));
        // An earlier file must survive unchanged, and where there was none, not even a partial one
        // may remain, for example after a reset at 4000 bytes.
        if (c.previousFile)
            EXPECT_EQ(w->stored("cat stage 1.lua"), previous);
        else
            EXPECT_EQ(w->stored("cat stage 1.lua"), std::nullopt);
    }
}

TEST(StageVisit, WithoutATotalSizeProgressCountsKilobytes) {
    World w;
    // Chunked, so no size is announced; the bytes are not the module, so nothing loads.
    w.server.chunked("/modules/cat stage 2.lua", 20 * 1024, 4096);
    auto r = w.run(std::string("store-set /localhost stage1 text 2\n") + kToStageTwo +
                   "net-wait 3000\nget sta2 text\nstore /localhost stage1\n");
    // 20 * 1024 bytes arrive, and 20480 / 1024 gives the 20 in the label. The count stays on show
    // even though the file is then rejected, the key remains 2 and nothing is stored.
    EXPECT_TRUE(r.has("sta2 text \"20 KB\""));
    EXPECT_TRUE(r.has("text \"2\""));
    EXPECT_EQ(w.stored("cat stage 2.lua"), std::nullopt);
}
