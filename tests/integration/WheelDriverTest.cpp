// The wheel of fortune (screen 3) played through the headless driver: first
// entry, all 16 outcomes, the edge draws, a spin over a spin, the video, the
// exchanges into the hint balance, leaving mid-spin, and bad values of "m7V".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DriverRun.h"

namespace {

// A driver script built together with the answers it must print, in order:
// an exact line, a number within a range, or the same line as the answer before.
struct Answer {
    std::string line;  // exact, or the "path prop " prefix of a ranged or repeated answer
    double lo = 0, hi = 0;
    enum Kind { Exact, Range, Same } kind = Exact;
};

struct Script {
    std::string text;
    std::vector<Answer> expected;

    Script& run(const std::string& command) {
        text += command + "\n";
        return *this;
    }
    Script& get(const std::string& path, const std::string& prop, const std::string& value) {
        run("get " + path + " " + prop);
        expected.push_back({path + " " + prop + " " + value});
        return *this;
    }
    Script& within(const std::string& path, const std::string& prop, double lo, double hi) {
        run("get " + path + " " + prop);
        expected.push_back({path + " " + prop + " ", lo, hi, Answer::Range});
        return *this;
    }
    Script& unchanged(const std::string& path, const std::string& prop) {
        run("get " + path + " " + prop);
        expected.push_back({path + " " + prop + " ", 0, 0, Answer::Same});
        return *this;
    }
    Script& shows(const std::string& path, const std::string& value) { return get(path, "text", "\"" + value + "\""); }
    Script& store(const std::string& name, const std::string& key, const std::string& answer) {
        run("store " + name + " " + key);
        expected.push_back({answer});
        return *this;
    }
    Script& wheel(const std::string& key, const std::string& answer) { return store("m7V", key, answer); }
    Script& enter() { return run("tap kfy").run("tap mini/kf"); }
    Script& leave() { return run("tap nazad"); }
    // Queues the two draws of the next spin, k first, then n.
    Script& draws(double k, double n) { return run("random " + number(k)).run("random " + number(n)); }
    static std::string number(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.6f", v);
        return buf;
    }
};

Script menu() { return Script().run("advance 1600"); }

void expectAnswers(const Script& s, const hctest::DriverResult& r) {
    ASSERT_EQ(r.lines.size(), s.expected.size())
        << "script:\n"
        << s.text << "\nfirst answers: " << (r.lines.empty() ? "" : r.lines.front());
    for (size_t i = 0; i < r.lines.size(); ++i) {
        const Answer& a = s.expected[i];
        const std::string& line = r.lines[i];
        if (a.kind == Answer::Exact) {
            EXPECT_EQ(line, a.line) << "answer " << i;
            continue;
        }
        ASSERT_EQ(line.rfind(a.line, 0), 0u) << "answer " << i << ": " << line;
        if (a.kind == Answer::Same) {
            ASSERT_GT(i, 0u);
            EXPECT_EQ(line.substr(a.line.size()), r.lines[i - 1].substr(r.lines[i - 1].rfind(' ') + 1))
                << "answer " << i;
        } else {
            const double v = std::stod(line.substr(a.line.size()));
            EXPECT_GE(v, a.lo) << "answer " << i << ": " << line;
            EXPECT_LE(v, a.hi) << "answer " << i << ": " << line;
        }
    }
    EXPECT_EQ(r.exitCode, 0);
}

hctest::DriverResult play(const Script& s, const hctest::TempDir& dir) { return hctest::runDriver(s.text, dir.path()); }

std::string txt(const std::string& v) { return "text \"" + v + "\""; }
std::string num(long long v) { return "int " + std::to_string(v); }
// Where outcome n leaves the arrow, as the display reports a rotation.
std::string restingAngle(int n) {
    double a = std::fmod(n * 22.5, 360.0);
    if (a > 180) a -= 360;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", a);
    return buf;
}
// A draw that gives outcome n (1..16).
double drawFor(int n) { return (n - 0.5) / 16; }

}  // namespace

TEST(WheelDriver, FirstEntryWritesTheBalanceAndEmptyCounters) {
    hctest::TempDir dir;
    Script s = menu().enter().shows("bak", "100").wheel("op", txt("100"));
    for (int i = 1; i <= 8; ++i) s.shows("b" + std::to_string(i), "0").wheel("b" + std::to_string(i), txt("0"));
    s.get("mcArrow", "rotation", "0").get("mcc", "visible", "true").get("kok1", "visible", "true");
    s.get("kok/kok1", "visible", "true");
    expectAnswers(s, play(s, dir));
}

TEST(WheelDriver, EveryOutcomePaysItsRow) {
    struct Row {
        int outcome;
        const char* key;  // nullptr: pays nothing
        long long after;  // the balance (op) or the counter after the stop
    };
    // Each spin starts from a balance of 500 and empty counters.
    const Row rows[] = {
        {1, "b6", 3},    {2, "b4", 1},  {3, "op", 590},   {4, "b2", 1},  {5, nullptr, 0}, {6, "b5", 1},
        {7, "op", 520},  {8, "b7", 1},  {9, "op", 0},     {10, "b6", 1}, {11, "b4", 3},   {12, "b3", 1},
        {13, "op", 500}, {14, "b8", 1}, {15, "op", 1490}, {16, "b1", 1},
    };
    hctest::TempDir dir;
    Script s = menu().enter();
    for (const Row& r : rows) {
        s.run("store-set m7V op int 500");
        for (int i = 1; i <= 8; ++i) s.run("store-set m7V b" + std::to_string(i) + " text 0");
        s.draws(0.25, drawFor(r.outcome)).run("tap mcc").shows("txtCount", "Spinning...").shows("bak", "490");
        s.run("advance 3100").shows("txtCount", std::to_string(r.outcome));
        s.get("mcArrow", "rotation", restingAngle(r.outcome));
        const std::string key = r.key ? r.key : "";
        for (int i = 1; i <= 8; ++i) {
            const std::string b = "b" + std::to_string(i);
            if (b != key) s.wheel(b, txt("0"));
        }
        if (key == "op") {
            s.shows("bak", std::to_string(r.after)).wheel("op", txt(std::to_string(r.after)));
        } else {
            // The deduction is in the store as a whole number until a prize of the balance.
            s.shows("bak", "490").wheel("op", num(490));
            if (r.key) s.shows(key, std::to_string(r.after)).wheel(key, txt(std::to_string(r.after)));
        }
    }
    expectAnswers(s, play(s, dir));
}

TEST(WheelDriver, DrawsOfExactlyZero) {
    hctest::TempDir dir;
    Script s = menu().enter();
    // n of 0: the result is "0", nothing is paid, the arrow rests where 16 leaves it.
    s.draws(0.25, 0).run("tap mcc").run("advance 3100").shows("txtCount", "0").get("mcArrow", "rotation", "0");
    s.shows("bak", "90").wheel("op", num(90)).shows("b1", "0");
    // k of 0: straight from the present angle to the sector, backwards when it is smaller.
    s.draws(0.25, drawFor(8)).run("tap mcc").run("advance 3100").get("mcArrow", "rotation", "180");
    s.draws(0, drawFor(4)).run("tap mcc").run("advance 300").within("mcArrow", "rotation", 90.5, 179.5);
    s.run("advance 1200")
        .within("mcArrow", "rotation", 90, 95)
        .run("advance 1600")
        .get("mcArrow", "rotation", "90")
        .shows("txtCount", "4")
        .shows("b2", "1");
    expectAnswers(s, play(s, dir));
}

TEST(WheelDriver, SpinDuringATurnTakesItOverFromThePresentAngle) {
    hctest::TempDir dir;
    Script s = menu().enter();
    s.draws(0.25, drawFor(3)).run("tap mcc").run("advance 1000");
    // About a third of the turn has covered 1 - (2/3)^5 of 427.5 degrees: past a full turn.
    s.within("mcArrow", "rotation", 4, 12);
    s.draws(0.75, drawFor(12)).run("tap mcc").unchanged("mcArrow", "rotation").shows("bak", "80");
    // The first spin's stop never comes; only the last one is shown and paid.
    s.run("advance 2500").shows("txtCount", "Spinning...").shows("bak", "80");
    s.run("advance 600").shows("txtCount", "12").shows("b3", "1").shows("bak", "80");
    s.get("mcArrow", "rotation", restingAngle(12)).get("mcArrow", "scalex", "0.9");
    s.run("advance 100").get("mcArrow", "scalex", "1");
    // From the first stop on the arrow spins too.
    s.draws(0.25, drawFor(16)).run("tap mcArrow").shows("bak", "70").run("advance 3100").shows("b1", "1");
    expectAnswers(s, play(s, dir));
}

TEST(WheelDriver, LowBalanceAsksForAVideo) {
    hctest::TempDir dir;
    Script s = menu().run("store-set m7V op int 9").enter().shows("bak", "9").run("tap mcc");
    s.get("mcc", "visible", "false").get("kok1", "visible", "false").get("kok/kok1", "visible", "false");
    s.get("kok", "visible", "true").shows("txtCount", "?").wheel("op", num(9)).run("ad-video");
    s.wheel("op", num(19)).shows("bak", "19").get("mcc", "visible", "true").get("kok1", "visible", "true");
    s.get("kok/kok1", "visible", "true");
    // Ten is enough for a spin, and leaves nothing.
    s.run("store-set m7V op int 10").draws(0.25, drawFor(5)).run("tap mcc").shows("bak", "0");
    // A tap without balance during a turn asks for a video and lets the turn go on.
    s.run("advance 1000").run("tap mcc").get("mcc", "visible", "false").run("advance 2100").shows("txtCount", "5");
    auto r = play(s, dir);
    expectAnswers(s, r);
}

TEST(WheelDriver, VideoButtonsAskTheAdService) {
    hctest::TempDir dir;
    auto r =
        hctest::runDriver("advance 1600\ntap kfy\ntap mini/kf\ncalls\ntap kok\ntap kok\nad-video\ncalls\n", dir.path());
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.lineStarting("ad prepareVideo "), "ad prepareVideo ca-app-pub-0000000000000000/1000000003");
    EXPECT_TRUE(r.has("ad presentVideo"));
}

TEST(WheelDriver, EveryExchangeTakesFromItsOwnCounterAndAddsAHint) {
    // Button, and the counter it takes from: p2/p3 and p6/p7 cross.
    const std::pair<int, int> rows[] = {{1, 1}, {2, 3}, {3, 2}, {4, 4}, {5, 5}, {6, 7}, {7, 6}, {8, 8}};
    hctest::TempDir dir;
    Script s = menu();
    for (int i = 1; i <= 8; ++i) s.run("store-set m7V b" + std::to_string(i) + " text " + std::to_string(10 + i));
    s.run("store-set m7V op int 100").enter().store("/localhost", "nal", txt("3"));
    int counts[9] = {0, 11, 12, 13, 14, 15, 16, 17, 18};
    int nal = 3;
    for (auto [button, counter] : rows) {
        s.run("tap p" + std::to_string(button)).get("rols", "frame", "3");
        counts[counter] -= 10;
        ++nal;
        for (int i = 1; i <= 8; ++i) s.shows("b" + std::to_string(i), std::to_string(counts[i]));
        s.wheel("b" + std::to_string(counter), txt(std::to_string(counts[counter])));
        s.store("/localhost", "nal", num(nal));
        s.run("advance 300");
    }
    // Below ten nothing changes but the message.
    s.run("tap p1").get("rols", "frame", "2").shows("b1", "1").store("/localhost", "nal", num(nal));
    expectAnswers(s, play(s, dir));
}

TEST(WheelDriver, ExchangeMessageIsNotRenewedByASecondExchange) {
    hctest::TempDir dir;
    Script s = menu().run("store-set m7V op int 100").run("store-set m7V b1 text 10").enter();
    s.run("tap p1").run("advance 10").get("rols", "alpha", "95").get("rols", "frame", "3");
    s.run("advance 90").run("tap p1").get("rols", "frame", "2").run("advance 100").get("rols", "alpha", "0");
    expectAnswers(s, play(s, dir));
}

TEST(WheelDriver, LeavingDuringASpinPaysNothing) {
    hctest::TempDir dir;
    Script s = menu().enter().draws(0.25, drawFor(3)).run("tap mcc").run("advance 1000").leave();
    s.run("advance 3000").wheel("op", num(90)).run("ad-video").wheel("op", num(90));
    s.enter().shows("bak", "90").shows("txtCount", "?");
    // The back key is the back button.
    s.draws(0.25, drawFor(15)).run("tap mcc").run("advance 500").run("back").run("advance 3000");
    s.wheel("op", num(80)).enter().shows("bak", "80");
    expectAnswers(s, play(s, dir));
}

TEST(WheelDriver, SoundPairWritesTheSetting) {
    hctest::TempDir dir;
    Script s = menu().enter().run("tap zv").get("zv", "visible", "false").get("zvv", "visible", "true");
    s.store("/localhost", "zvuk", txt("0")).run("tap zvv").get("zvv", "visible", "false");
    s.store("/localhost", "zvuk", txt("1"));
    expectAnswers(s, play(s, dir));
}

TEST(WheelDriver, StoredValuesOfAnyFormNeverLeaveANegativeBalance) {
    struct Row {
        const char* kind;
        const char* value;
        const char* shown;      // bak on entry
        const char* afterSpin;  // bak after a tap on mcc ("" when a video is asked for)
    };
    const Row rows[] = {
        {"text", "abc", "0", ""},
        {"text", "12abc", "0", ""},
        {"int", "-50", "-50", ""},
        {"text", "9.9", "9", ""},
        {"text", " 20 ", "20", "10"},
        {"text", "15", "15", "5"},
        {"text", "99999999999", "2147483647", "2147483637"},
    };
    hctest::TempDir dir;
    Script s = menu();
    for (const Row& r : rows) {
        s.run(std::string("store-set m7V op ") + r.kind + " " + r.value).enter().shows("bak", r.shown);
        if (*r.afterSpin) {
            s.draws(0.25, drawFor(5)).run("tap mcc").shows("bak", r.afterSpin).get("mcc", "visible", "true");
        } else {
            s.run("tap mcc").shows("bak", r.shown).get("mcc", "visible", "false").shows("txtCount", "?");
        }
        s.run("advance 3100").leave();
    }
    // The jackpot on top of the largest balance holds there.
    s.run("store-set m7V op int 2147483647").enter().draws(0.25, drawFor(15)).run("tap mcc").run("advance 3100");
    s.shows("bak", "2147483647").wheel("op", txt("2147483647")).leave();
    // Counters: a text that is not a number is 0 and exchanges nothing; a whole number counts.
    s.run("store-set m7V b3 text abc").run("store-set m7V b6 int 12").run("store-set m7V b1 text 10.5").enter();
    s.shows("b3", "0").shows("b6", "12").shows("b1", "10").shows("b2", "0");
    s.run("tap p2").get("rols", "frame", "2").run("tap p7").get("rols", "frame", "3").shows("b6", "2");
    s.run("tap p1").shows("b1", "0").wheel("b1", txt("0"));
    expectAnswers(s, play(s, dir));
}
