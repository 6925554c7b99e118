// The clicker (screen 2) played through the headless driver: first visit, the
// shop at its thresholds, the tree, the tap cycles, pause, video, and the
// score kept across exits, deactivation and runs; bad values of "myVars".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DriverRun.h"

namespace {

// A driver script built together with the answer lines it must print, in order.
struct Script {
    std::string text;
    std::vector<std::string> expected;

    Script& run(const std::string& command) {
        text += command + "\n";
        return *this;
    }
    Script& get(const std::string& path, const std::string& prop, const std::string& value) {
        run("get " + path + " " + prop);
        expected.push_back(path + " " + prop + " " + value);
        return *this;
    }
    Script& shows(const std::string& path, const std::string& value) { return get(path, "text", "\"" + value + "\""); }
    Script& store(const std::string& key, const std::string& answer) {
        run("store myVars " + key);
        expected.push_back(answer);
        return *this;
    }
    Script& enter() { return run("tap kfy").run("tap mini/pkm"); }
    Script& leave() { return run("tap naz"); }
};

Script menu() { return Script().run("advance 1600"); }

void expectAnswers(const Script& s, const hctest::DriverResult& r) {
    ASSERT_EQ(r.lines.size(), s.expected.size())
        << "script:\n"
        << s.text << "\nfirst answers: " << (r.lines.empty() ? "" : r.lines.front());
    for (size_t i = 0; i < r.lines.size(); ++i) EXPECT_EQ(r.lines[i], s.expected[i]) << "answer " << i;
    EXPECT_EQ(r.exitCode, 0);
}

hctest::DriverResult play(const Script& s, const hctest::TempDir& dir) { return hctest::runDriver(s.text, dir.path()); }

std::string txt(const std::string& v) { return "text \"" + v + "\""; }
std::string num(long long v) { return "int " + std::to_string(v); }

}  // namespace

TEST(ClickerDriver, FirstVisitWritesDefaultsAndShowsTheSavedScore) {
    hctest::TempDir dir;
    Script s = menu().enter();
    s.shows("ss", "1").shows("k1/kk", "0").shows("k2/kk", "0").shows("k3/kk", "0").shows("progres", "1");
    s.get("elka", "frame", "1").get("pau", "visible", "false").get("aa", "visible", "false");
    s.get("p1", "frame", "51").get("p19", "frame", "51").shows("sec", "1/sec");
    for (const char* k : {"va9", "var1"}) s.store(k, txt("1"));
    for (const char* k : {"var2", "var3", "var4", "var5", "var6", "var7", "var31", "var32", "var33"})
        s.store(k, txt("0"));
    s.store("op", txt("1")).store("ser", txt("10")).store("pp", txt("1"));
    // One tick: 1 point and the label of one tick.
    s.run("advance 2000").shows("ss", "2").shows("sec", "1/sec");
    expectAnswers(s, play(s, dir));
}

TEST(ClickerDriver, MarkerWithoutProgressWritesOnlyTheProgressDefaults) {
    hctest::TempDir dir;
    Script s = menu();
    s.run("store-set myVars va9 text 1").run("store-set myVars var1 text 500").run("store-set myVars var2 int 2");
    s.enter().shows("ss", "500").shows("k1/kk", "2").shows("k2/kk", "0");
    s.store("var1", txt("500")).store("var2", num(2)).store("var3", "missing").store("op", txt("1"));
    // Level 2 of k1 pays 2 x 2 + 1 a tick.
    s.run("advance 2000").shows("sec", "5/sec").shows("ss", "505");
    expectAnswers(s, play(s, dir));
}

TEST(ClickerDriver, ShopRefusesAtItsThresholdAndSellsOnePointAbove) {
    struct Row {
        const char* control;
        int refusedAt;  // the highest score that is refused
        int price;
        const char* levelKey;  // upgrades
        const char* amount;    // decorations: written to uu and added to op
    };
    const Row rows[] = {
        {"k1", 1000, 1000, "var2", nullptr}, {"k2", 5000, 5000, "var3", nullptr}, {"k3", 10000, 10000, "var4", nullptr},
        {"w1", 50001, 50000, nullptr, "7"},  {"w2", 20001, 20000, nullptr, "8"},  {"w3", 10001, 10000, nullptr, "3"},
        {"w4", 5001, 5000, nullptr, "1"},
    };
    hctest::TempDir dir;
    // The marker alone: a missing score and missing levels count as 0.
    Script s = menu().run("store-set myVars va9 text 1").enter().shows("ss", "0").shows("k1/kk", "0").leave();
    for (const Row& r : rows) {
        const std::string ctl = r.control;
        s.run("store-set myVars op int 1").run("store-set myVars var1 text " + std::to_string(r.refusedAt));
        s.enter().run("tap " + ctl).get("rol", "frame", "2").shows("ss", std::to_string(r.refusedAt));
        s.store("var1", txt(std::to_string(r.refusedAt))).shows("progres", "1");
        s.leave();
        s.run("store-set myVars var1 text " + std::to_string(r.refusedAt + 1));
        s.enter().run("tap " + ctl).get("rol", "frame", "3");
        const std::string left = std::to_string(r.refusedAt + 1 - r.price);
        s.shows("ss", left).store("var1", txt(left));
        if (r.levelKey) {
            s.store(r.levelKey, num(1)).shows(ctl + "/kk", "1");
        } else {
            const int grown = 1 + std::stoi(r.amount);
            s.shows("uu", r.amount).shows("progres", std::to_string(grown)).store("op", num(grown));
            s.get("muc1", "frame", "2");
        }
        s.leave();
    }
    expectAnswers(s, play(s, dir));
}

TEST(ClickerDriver, BuyMessageShowsWholeAndIsNotRenewedByASecondAttempt) {
    hctest::TempDir dir;
    Script s = menu().run("store-set myVars va9 text 1").run("store-set myVars var1 text 1500").enter();
    s.get("rol", "alpha", "0").run("tap k1").run("advance 10").get("rol", "alpha", "95").get("rol", "frame", "3");
    s.run("advance 90").run("tap k1").get("rol", "frame", "2");
    // 200 ms after the first attempt the message is gone, and stays gone.
    s.run("advance 99").get("rol", "alpha", "5").run("advance 1").get("rol", "alpha", "0");
    s.run("advance 100").get("rol", "alpha", "0");
    expectAnswers(s, play(s, dir));
}

TEST(ClickerDriver, TreeLookFollowsTheProgressAtEveryBoundary) {
    struct Row {
        int progress;
        int frame;
    };
    const Row rows[] = {{5, 1}, {6, 2}, {50, 2}, {51, 3}, {100, 3}, {101, 4}, {150, 4}, {151, 5}};
    hctest::TempDir dir;
    Script s = menu();
    for (const Row& r : rows) {
        s.run("store-set myVars op int " + std::to_string(r.progress)).enter().run("advance 40");
        s.get("elka", "frame", std::to_string(r.frame)).leave();
    }
    expectAnswers(s, play(s, dir));
}

TEST(ClickerDriver, TapsPlayTheLabelsAndEffectsInTurn) {
    hctest::TempDir dir;
    Script s = menu().enter();
    // Each tap adds 100 and labels itself "+1" at the default levels.
    s.run("tap pnch1")
        .shows("ss", "101")
        .shows("a1/zz1", "+1")
        .shows("a7/zz1", "+1")
        .run("tap pnch1")
        .shows("ss", "201");
    s.leave().enter();
    // A second between taps lets the last label finish; an effect needs two.
    for (int tap = 1; tap <= 38; ++tap) {
        s.run("advance 1000").run("tap pnch1");
        const int label = (tap - 1) % 7 + 1;
        const int sa1 = (tap - 1) % 36 + 1;
        s.get("a" + std::to_string(label), "frame", "1");
        // The label of the tap before has run its course.
        if (tap > 1) s.get("a" + std::to_string((tap - 2) % 7 + 1), "frame", "24");
        s.get("p1", "frame", "51");
        // The effect of this tap starts; the one of the tap before is still
        // running; every other one rests on its blank frame.
        const int now = sa1 % 2 == 0 ? sa1 / 2 + 1 : 0;
        const int before = tap > 1 ? (tap - 2) % 36 + 1 : 1;
        const int running = before % 2 == 0 ? before / 2 + 1 : 0;
        for (int j = 2; j <= 19; ++j)
            if (j != running) s.get("p" + std::to_string(j), "frame", j == now ? "1" : "51");
    }
    // A new visit starts both cycles again.
    s.leave().enter().run("tap pnch1").get("a1", "frame", "1").run("advance 1000").run("tap pnch1");
    s.get("a2", "frame", "1").get("p2", "frame", "1");
    expectAnswers(s, play(s, dir));
}

TEST(ClickerDriver, PumpStepsAndATapPushesItToTheEnd) {
    hctest::TempDir dir;
    Script s = menu().enter();
    s.get("nasos", "frame", "1").run("advance 24").get("nasos", "frame", "2");
    s.run("advance 456").get("nasos", "frame", "21").run("tap pnch1").get("nasos", "frame", "42");
    s.run("tap pnch1").get("nasos", "frame", "48").run("advance 24").get("nasos", "frame", "1");
    expectAnswers(s, play(s, dir));
}

TEST(ClickerDriver, PauseCoverStopsTheIncomeUntilResumed) {
    hctest::TempDir dir;
    Script s = menu().enter().run("advance 2000").shows("ss", "2");
    s.run("advance 500").run("deactivate").get("pau", "visible", "true").get("aa", "visible", "true");
    // The score is saved as the app goes to the background.
    s.store("var1", txt("2"));
    s.run("advance 6000").shows("ss", "2").run("activate").get("pau", "visible", "true").shows("ss", "2");
    s.run("tap aa").get("pau", "visible", "false").get("aa", "visible", "false");
    s.run("advance 1999").shows("ss", "2").run("advance 1").shows("ss", "3");
    expectAnswers(s, play(s, dir));
}

TEST(ClickerDriver, VideoPaysIntoTheShownScore) {
    hctest::TempDir dir;
    Script s = menu().enter().run("advance 4000");
    for (int i = 0; i < 6; ++i) s.run("tap pnch1");
    s.shows("ss", "603").store("var1", txt("1"));
    s.run("tap koks").get("koks", "visible", "false").get("kokss/kok1", "visible", "false");
    s.get("kokss", "visible", "true").run("ad-video");
    // Nothing earned since the last save is lost, and the sum is saved.
    s.shows("ss", "5603").store("var1", num(5603)).get("koks", "visible", "true").get("kokss/kok1", "visible", "true");
    s.run("tap kokss").get("kokss/kok1", "visible", "false").get("koks", "visible", "false");
    // Once the screen is left, a video pays nothing here.
    s.leave().run("ad-video").store("var1", txt("5603"));
    s.enter().shows("ss", "5603");
    auto r = play(s, dir);
    expectAnswers(s, r);
}

TEST(ClickerDriver, VideoCallsGoToTheAdService) {
    hctest::TempDir dir;
    auto r =
        hctest::runDriver("advance 1600\ntap kfy\ntap mini/pkm\ncalls\ntap koks\ncalls\nad-video\ncalls\n", dir.path());
    ASSERT_EQ(r.exitCode, 0);
    const std::string prepare = r.lineStarting("ad prepareVideo ");
    EXPECT_EQ(prepare, "ad prepareVideo ca-app-pub-0000000000000000/1000000003");
    EXPECT_TRUE(r.has("ad presentVideo"));
}

TEST(ClickerDriver, PointsAreKeptAcrossAnExitAndTheBackKey) {
    hctest::TempDir dir;
    Script s = menu().enter();
    for (int i = 0; i < 3; ++i) s.run("tap pnch1");
    // Nine seconds after entry: four ticks, no autosave yet.
    s.run("advance 9000").shows("ss", "305").leave().run("screen");
    s.expected.push_back("1");
    s.store("var1", txt("305")).enter().shows("ss", "305").run("tap pnch1").run("back").run("screen");
    s.expected.push_back("1");
    s.store("var1", txt("405")).enter().shows("ss", "405");
    expectAnswers(s, play(s, dir));
}

TEST(ClickerDriver, DeactivationSavesForTheNextRun) {
    hctest::TempDir dir;
    Script first = menu().enter().run("tap pnch1").run("tap pnch1").run("deactivate");
    expectAnswers(first, play(first, dir));
    Script second = menu().enter().shows("ss", "201");
    expectAnswers(second, play(second, dir));
}

TEST(ClickerDriver, AnUpgradeIsOnDiskAsSoonAsItIsPaidFor) {
    // The run ends right after the purchase, before any autosave: only what the
    // purchase itself flushed is there for the next run.
    hctest::TempDir dir;
    Script first = menu().run("store-set myVars va9 text 1").run("store-set myVars var1 text 1500").enter();
    first.run("tap k1").get("rol", "frame", "3");
    expectAnswers(first, play(first, dir));
    Script second = menu().enter().shows("k1/kk", "1").shows("ss", "500");
    second.store("var2", num(1)).store("var1", txt("500"));
    expectAnswers(second, play(second, dir));
}

TEST(ClickerDriver, TheAutosaveDueWithATickStoresThatTick) {
    // Income every 2 s and the autosave every 10 s start together: at 10 s the
    // fifth tick comes first, as it was started first, and the save holds it.
    hctest::TempDir dir;
    Script s = menu().enter().run("advance 10000").shows("ss", "6").store("var1", txt("6"));
    expectAnswers(s, play(s, dir));
}

TEST(ClickerDriver, SoundPairWritesTheSetting) {
    hctest::TempDir dir;
    Script s = menu().enter().get("zv1", "visible", "true").get("zvv1", "visible", "false");
    s.run("tap zv1").get("zv1", "visible", "false").get("zvv1", "visible", "true");
    s.run("store /localhost zvuk");
    s.expected.push_back(txt("0"));
    s.leave().enter().get("zvv1", "visible", "true").run("tap zvv1").get("zv1", "visible", "true");
    s.run("store /localhost zvuk");
    s.expected.push_back(txt("1"));
    expectAnswers(s, play(s, dir));
}

TEST(ClickerDriver, StoredValuesOfAnyFormCountAsWholeNumbers) {
    struct Row {
        const char* key;
        const char* kind;
        const char* value;
        const char* path;  // what shows it
        const char* shown;
    };
    const Row rows[] = {
        {"var1", "text", "abc", "ss", "0"},    {"var1", "text", "12abc", "ss", "0"},
        {"var1", "text", " 17 ", "ss", "17"},  {"var1", "int", "42", "ss", "42"},
        {"var1", "text", "-50", "ss", "-50"},  {"var1", "text", "99999999999", "ss", "2147483647"},
        {"var2", "text", "abc", "k1/kk", "0"}, {"var3", "int", "4", "k2/kk", "4"},
        {"var4", "text", "2.7", "k3/kk", "2"}, {"op", "text", "abc", "progres", "0"},
        {"op", "int", "60", "progres", "60"},  {"op", "text", "", "progres", "0"},
    };
    hctest::TempDir dir;
    // The marker alone: a missing score and missing levels count as 0.
    Script s = menu().run("store-set myVars va9 text 1").enter().shows("ss", "0").shows("k1/kk", "0").leave();
    for (const Row& r : rows) {
        s.run("store-set myVars var1 int 0").run("store-set myVars var2 int 0").run("store-set myVars var3 int 0");
        s.run("store-set myVars var4 int 0").run("store-set myVars op int 1");
        s.run(std::string("store-set myVars ") + r.key + " " + r.kind + " " + r.value);
        s.enter().shows(r.path, r.shown).leave();
    }
    // A whole-number marker is the marker.
    s.run("store-set myVars va9 int 1").run("store-set myVars var1 int 7").enter().shows("ss", "7").leave();
    // A score at the top stays there: taps and ticks cannot wrap it round.
    s.run("store-set myVars var1 int 2147483600").enter();
    for (int i = 0; i < 2; ++i) s.run("tap pnch1");
    s.run("advance 2000").shows("ss", "2147483647").leave().store("var1", txt("2147483647"));
    // A marker that is not "1" starts the player afresh.
    s.run("store-set myVars va9 text yes").enter().shows("ss", "1").store("va9", txt("1"));
    // Huge levels: the income holds at the top too.
    s.leave().run("store-set myVars var7 int 2147483647").enter().run("advance 2000").shows("sec", "2147483647/sec");
    s.shows("ss", "2147483647");
    expectAnswers(s, play(s, dir));
}
