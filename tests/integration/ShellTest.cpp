// The menu, its popups, the six ways off it, the help pages, the menu music
// and the settings, played through the headless driver.
#include <gtest/gtest.h>

#include "DriverRun.h"

using hctest::runDriver;
using hctest::TempDir;

namespace {

// Order and repeats are kept, so comparing the result with a list also checks how often a line
// came and in which order.
std::vector<std::string> linesStarting(const hctest::DriverResult& r, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : r.lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

}  // namespace

TEST(ShellFirstStart, WritesTheNineDefaultsInOrderEachFlushed) {
    TempDir dir;
    // The trace is switched on before the start, because the defaults are written during it.
    auto r = runDriver("store-trace yes\nstart\ncalls\nget stre visible\nget stre frame\n"
                       "get igra/kkkk visible\nget igra/kkkk1 visible\nget zv13 visible\nget zvv13 visible\n"
                       "get vbr visible\nget vbro visible\n",
                       dir.path());
    ASSERT_EQ(r.exitCode, 0);
    std::vector<std::string> expected;
    // Each key gives two lines, the set and its flush, so eighteen are expected. A flush left to
    // the end, after several sets, would fail the comparison.
    for (auto [key, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"nal", "3"}, {"stage", "0"}, {"stage1", "0"}, {"chatv", "0"}, {"score", "0"}, {"fac", "0"},
             {"vk", "0"}, {"zvuk", "1"}, {"vibra", "1"}}) {
        expected.push_back(std::string("store set /localhost ") + key + " text \"" + value + "\"");
        expected.push_back("store flush /localhost");
    }
    EXPECT_EQ(linesStarting(r, "store "), expected);
    // The defaults as the menu shows them: both lock marks are up, and of the sound and vibration
    // pairs the "on" object is visible and its partner hidden.
    for (const char* line : {"stre visible true", "stre frame 2", "igra/kkkk visible true", "igra/kkkk1 visible true",
                             "zv13 visible true", "zvv13 visible false", "vbr visible true", "vbro visible false"})
        EXPECT_TRUE(r.has(line)) << line;
}

// Both runs share one folder, so the second finds what the first one stored. With the keys there
// nothing is set again, and the notice stays hidden.
TEST(ShellFirstStart, LaterStartsWriteNoDefaultAndHideTheNotice) {
    TempDir dir;
    runDriver("start\n", dir.path());
    auto r = runDriver("store-trace yes\nstart\ncalls\nget stre visible\n", dir.path());
    EXPECT_TRUE(linesStarting(r, "store set").empty());
    EXPECT_TRUE(r.has("stre visible false"));
}

TEST(ShellStore, StageStatesHideTheirLockMarks) {
    struct Case {
        const char* stage;
        const char* stage1;
        bool kkkkShown;
        bool kkkk1Shown;
    };
    // stage decides over kkkk and stage1 over kkkk1, each on its own. Stage 1 and 2 hide the first
    // mark while 0 and 7 show it, so the mark is not simply hidden from 1 upwards.
    for (const Case& c : {Case{"0", "0", true, true}, Case{"1", "0", false, true}, Case{"2", "1", false, false},
                          Case{"7", "2", true, false}}) {
        TempDir dir;
        // The values are stored before the first object is asked for, so the menu already finds
        // them when it sets up its marks.
        auto r = runDriver(std::string("store-set /localhost stage text ") + c.stage + "\nstore-set /localhost stage1 text " +
                               c.stage1 + "\nget igra/kkkk visible\nget igra/kkkk1 visible\n",
                           dir.path());
        EXPECT_TRUE(r.has(std::string("igra/kkkk visible ") + (c.kkkkShown ? "true" : "false"))) << c.stage;
        EXPECT_TRUE(r.has(std::string("igra/kkkk1 visible ") + (c.kkkk1Shown ? "true" : "false"))) << c.stage1;
    }
}

TEST(ShellSettings, SoundValuesAtStart) {
    struct Case {
        const char* stored;
        const char* volumeCall;  // "" when the volume is not touched
        bool onShown;
        bool offShown;
        const char* after;
    };
    // Zero means silent whether stored as text or as a number, and a stored number stays one. The
    // text "null" counts as missing and is replaced by "1", while "maybe" counts as sound on and
    // is left in the store.
    for (const Case& c : {Case{"text 0", "volume 0", false, true, "text \"0\""},
                          Case{"text 1", "", true, false, "text \"1\""},
                          Case{"text null", "", true, false, "text \"1\""},
                          Case{"int 0", "volume 0", false, true, "int 0"},
                          Case{"text maybe", "", true, false, "text \"maybe\""}}) {
        TempDir dir;
        auto r = runDriver(std::string("store-set /localhost zvuk ") + c.stored +
                               "\nstart\ncalls\nget zv13 visible\nget zvv13 visible\nstore /localhost zvuk\n",
                           dir.path());
        // The first character tells whether a volume call is expected: for "" it is the
        // terminating zero, and then no volume line may appear at all.
        EXPECT_EQ(!r.lineStarting("volume").empty(), *c.volumeCall != 0) << c.stored;
        if (*c.volumeCall) {
            EXPECT_TRUE(r.has(c.volumeCall));
        }
        EXPECT_TRUE(r.has(std::string("zv13 visible ") + (c.onShown ? "true" : "false"))) << c.stored;
        EXPECT_TRUE(r.has(std::string("zvv13 visible ") + (c.offShown ? "true" : "false"))) << c.stored;
        EXPECT_TRUE(r.has(c.after)) << c.stored;
    }
}

// Three runs on one folder: the first switches sound and vibration off, the second only starts and
// must find them off, and the third switches them on again through the other object of each pair.
TEST(ShellSettings, TogglesPersistIntoASecondRun) {
    TempDir dir;
    runDriver("advance 1600\ntap zv13\ntap vbr\n", dir.path());
    auto r = runDriver("start\ncalls\nget zvv13 visible\nget vbro visible\nget vbr visible\nstore /localhost zvuk\n"
                       "store /localhost vibra\n",
                       dir.path());
    // The second run taps nothing, so this call comes from the stored value alone.
    EXPECT_TRUE(r.has("volume 0"));
    EXPECT_TRUE(r.has("zvv13 visible true"));
    EXPECT_TRUE(r.has("vbro visible true"));
    EXPECT_TRUE(r.has("vbr visible false"));
    EXPECT_TRUE(r.has("text \"0\""));
    auto back = runDriver("advance 1600\ntap zvv13\ntap vbro\ncalls\nstore /localhost zvuk\nstore /localhost vibra\n",
                          dir.path());
    EXPECT_TRUE(back.has("volume 1"));
    // The two values come in the order they are asked for, zvuk and then vibra.
    EXPECT_EQ(linesStarting(back, "text"), (std::vector<std::string>{"text \"1\"", "text \"1\""}));
}

// Each list is read after each of four taps: igrap opens igra, kfy puts mini in its place, igrap
// changes them back, and igra/cl closes igra without bringing mini back.
TEST(ShellPopups, OpeningOneListClosesTheOther) {
    TempDir dir;
    auto r = runDriver("advance 1600\ntap igrap\nget igra visible\nget mini visible\ntap kfy\nget igra visible\n"
                       "get mini visible\ntap igrap\nget igra visible\nget mini visible\ntap igra/cl\n"
                       "get igra visible\nget mini visible\n",
                       dir.path());
    EXPECT_EQ(linesStarting(r, "igra visible"),
              (std::vector<std::string>{"igra visible true", "igra visible false", "igra visible true",
                                        "igra visible false"}));
    EXPECT_EQ(linesStarting(r, "mini visible"),
              (std::vector<std::string>{"mini visible false", "mini visible true", "mini visible false",
                                        "mini visible false"}));
}

TEST(ShellNavigation, EachExitStopsTheMenuMusicAndShowsItsScreen) {
    struct Exit {
        const char* opener;
        const char* entry;
        int screen;
    };
    // faq lies on the menu itself and needs no opener; the other five entries sit in a popup that
    // has to be opened first.
    for (const Exit& e : {Exit{"", "faq", 4}, Exit{"kfy", "mini/pkm", 2}, Exit{"kfy", "mini/kf", 3},
                          Exit{"igrap", "igra/kot1", 5}, Exit{"igrap", "igra/kot2", 6}, Exit{"igrap", "igra/kot3", 7}}) {
        TempDir dir;
        std::string script = "advance 1600\ncalls\n";
        if (*e.opener) script += std::string("tap ") + e.opener + "\n";
        // Focus is lost and regained on the new screen, and then 3000 ms pass, twice the music's
        // delay of 1.5 s, so a start by focus or by a timer left running would show up in the last
        // calls.
        script += std::string("tap ") + e.entry + "\ncalls\nscreen\ndeactivate\nactivate\nadvance 3000\ncalls\n";
        auto r = runDriver(script, dir.path());
        EXPECT_TRUE(r.has("sound play SoundId3 0 50")) << e.entry;
        EXPECT_TRUE(r.has("sound stop SoundId3")) << e.entry;
        EXPECT_TRUE(r.has(std::to_string(e.screen))) << e.entry;
        // After leaving, the app's focus never starts the menu music again.
        int plays = 0;
        // A comparison counts as 0 or 1 here, so plays is the number of starts in the whole run.
        for (const auto& l : r.lines) plays += l == "sound play SoundId3 0 50";
        EXPECT_EQ(plays, 1) << e.entry;
    }
}

// The menu is left after 100 ms, long before the music is due at 1500 ms. The 3000 ms that follow
// go past that moment, so a timer still running would be heard.
TEST(ShellNavigation, AnExitBeforeTheMusicStartedStillLeavesAndNoMusicFollows) {
    TempDir dir;
    auto r = runDriver("start\nadvance 100\ntap faq\nscreen\nadvance 3000\ncalls\n", dir.path());
    EXPECT_TRUE(r.has("4"));
    // No stop either: nothing was playing that could be stopped.
    EXPECT_TRUE(r.lineStarting("sound").empty());
}

// The readings at 1400 and 1600 ms stand on both sides of the 1.5 s. The preloader is up at the
// first and gone at the second, and coming back by nazads starts the count anew.
TEST(ShellMusic, StartsOneAndAHalfSecondsAfterEachMenuEntry) {
    TempDir dir;
    auto r = runDriver("advance 1400\ncalls\nget prel visible\nadvance 200\ncalls\nget prel visible\ntap faq\n"
                       "tap nazads\nadvance 1400\ncalls\nget prel visible\nadvance 200\ncalls\n",
                       dir.path());
    std::vector<std::string> sounds = linesStarting(r, "sound");
    // The stop comes from the tap on faq. Three lines from four calls commands also show that
    // calls prints a call once and does not repeat it later.
    EXPECT_EQ(sounds, (std::vector<std::string>{"sound play SoundId3 0 50", "sound stop SoundId3",
                                                "sound play SoundId3 0 50"}));
    EXPECT_EQ(linesStarting(r, "prel visible"),
              (std::vector<std::string>{"prel visible true", "prel visible false", "prel visible true"}));
}

// The second activate finds the music already playing and must not start it again, so there are
// two plays and not three.
TEST(ShellMusic, DeactivateStopsItAndActivateStartsItFromTheBeginningOnce) {
    TempDir dir;
    auto r = runDriver("advance 1600\ncalls\ndeactivate\ncalls\nactivate\ncalls\nactivate\ncalls\n", dir.path());
    EXPECT_EQ(linesStarting(r, "sound"),
              (std::vector<std::string>{"sound play SoundId3 0 50", "sound stop SoundId3", "sound play SoundId3 0 50"}));
}

// Focus goes at 500 ms and returns 500 ms later, before any music has begun. Both the return and
// the start timer could start it; a single play line shows that only one of them did.
TEST(ShellMusic, FocusLostBeforeTheStartTimerKeepsOneChannel) {
    TempDir dir;
    auto r = runDriver("advance 500\ndeactivate\nadvance 500\nactivate\nadvance 1000\ncalls\n", dir.path());
    EXPECT_EQ(linesStarting(r, "sound"), (std::vector<std::string>{"sound play SoundId3 0 50"}));
}

TEST(ShellHelp, PagesStopAtBothEndsAndStartAtOneOnEachVisit) {
    TempDir dir;
    // Six readings: on entry, after a tap back at the first page, on page 2, back on page 1, after
    // four taps forward, and on the next visit. Four taps are one more than the four pages need,
    // so the last one meets the end.
    auto r = runDriver("advance 1600\ntap faq\nget uoo frame\ntap lvu\nget uoo frame\ntap pru\nget uoo frame\n"
                       "tap lvu\nget uoo frame\ntap pru\ntap pru\ntap pru\ntap pru\nget uoo frame\ntap nazads\n"
                       "screen\nadvance 1600\ntap faq\nget uoo frame\n",
                       dir.path());
    ASSERT_EQ(r.exitCode, 0);
    auto frames = linesStarting(r, "uoo frame");
    // Stops the test here if a reading is missing, as the lines below index the list.
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_EQ(frames[0], "uoo frame 1");
    EXPECT_EQ(frames[1], "uoo frame 1");
    EXPECT_EQ(frames[2], "uoo frame 2");
    EXPECT_EQ(frames[3], "uoo frame 1");
    EXPECT_NE(frames[4], "uoo frame 1");  // the last page, however many there are
    EXPECT_EQ(frames[5], "uoo frame 1");
    EXPECT_TRUE(r.has("1"));
}

TEST(ShellHelp, EachPageShowsItsOwnObjectsOnly) {
    // Each page's objects live on that one frame of uoo; the screenshots tell the pages apart.
    TempDir dir;
    std::string script = "advance 1600\ntap faq\n";
    for (int page = 1; page <= 4; ++page) {
        // Twelve objects are asked for on each page, its own three and the nine of the others, 48
        // answers in all. The inner brackets make a std::string first; without them two character
        // pointers would be added, which does not compile.
        for (int other = 1; other <= 4; ++other)
            for (const char* part : {"h", "pic", "t"}) script += "get uoo/" + (part + std::to_string(other)) + " shown\n";
        // The picture is taken before the tap that turns the page, so each file shows the page it
        // is named after.
        script += "screenshot " + (dir.path() / ("page" + std::to_string(page) + ".png")).string() + "\ntap pru\n";
    }
    auto r = runDriver(script, dir.path());
    ASSERT_EQ(r.exitCode, 0);
    // Walks through the answers in the order the script asked for them. Taps and screenshots must
    // print no line of their own, or the index would drift.
    size_t at = 0;
    for (int page = 1; page <= 4; ++page)
        for (int other = 1; other <= 4; ++other)
            for (const char* part : {"h", "pic", "t"}) {
                const std::string path = "uoo/" + (part + std::to_string(other));
                ASSERT_LT(at, r.lines.size());
                EXPECT_EQ(r.lines[at++], path + " shown " + (page == other ? "true" : "false")) << "page " << page;
            }
    std::vector<std::string> shots;
    for (int page = 1; page <= 4; ++page)
        shots.push_back(hctest::readWholeFile(dir.path() / ("page" + std::to_string(page) + ".png")));
    // Compares each pair of pages once, six in all. The pictures must not be empty, so that an
    // unwritten file is reported as such.
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_FALSE(shots[i].empty()) << "page " << i + 1;
        for (size_t j = i + 1; j < shots.size(); ++j) EXPECT_NE(shots[i], shots[j]) << "pages " << i + 1 << ", " << j + 1;
    }
}

// visible is an object's own flag, shown what can really be seen. uoo/n2 is visible but not shown,
// because uoo stands on frame 1 and n2 does not belong to it.
TEST(ShellDriver, ShownFollowsAncestorsAndTheirFrames) {
    // The help pages' objects, off their screen's frame, and the menu's hidden ones.
    TempDir dir;
    auto r = runDriver("advance 1600\nget zvv13 visible\nget zvv13 shown\nget zv13 shown\ntap faq\n"
                       "get uoo/n2 visible\nget uoo/n2 shown\nget uoo/n1 shown\n",
                       dir.path());
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"zvv13 visible false", "zvv13 shown false", "zv13 shown true",
                                                 "uoo/n2 visible true", "uoo/n2 shown false", "uoo/n1 shown true"}));
}

TEST(ShellHelp, TheBackKeyLeavesAsNazadsDoes) {
    // Both ways out of the help pages: the menu entered anew (its preloader
    // up, its music 1.5 s later), and the next visit starts at the first page.
    for (const char* wayOut : {"tap nazads", "back"}) {
        TempDir dir;
        // The page is turned to 2 before leaving; otherwise a first page on the next visit would
        // not tell whether the help had been reset.
        auto r = runDriver(std::string("advance 1600\ntap faq\ntap pru\nget uoo frame\n") + wayOut +
                               "\nscreen\nadvance 1400\nget prel visible\nadvance 200\nget prel visible\ncalls\n"
                               "tap faq\nget uoo frame\nscreen\n",
                           dir.path());
        ASSERT_EQ(r.exitCode, 0) << wayOut;
        EXPECT_EQ(linesStarting(r, "uoo frame"), (std::vector<std::string>{"uoo frame 2", "uoo frame 1"})) << wayOut;
        EXPECT_EQ(linesStarting(r, "prel visible"),
                  (std::vector<std::string>{"prel visible true", "prel visible false"}))
            << wayOut;
        EXPECT_EQ(linesStarting(r, "sound"), (std::vector<std::string>{"sound play SoundId3 0 50", "sound stop SoundId3",
                                                                        "sound play SoundId3 0 50"}))
            << wayOut;
        // Of all the answers only a screen number can start with a digit, so this is the menu's
        // screen right after leaving.
        EXPECT_EQ(linesStarting(r, "1"), (std::vector<std::string>{"1"})) << wayOut;
        // The last command is screen, and 4 is the help screen, so the help opens again after
        // either way out.
        EXPECT_EQ(r.lines.back(), "4") << wayOut;
    }
}

// Each of the three commands gives one line, two errors and the menu's screen number. The run ends
// with exit code 1 although its last command worked, which is why an exit code of 0 in the other
// tests means that no command failed.
TEST(ShellDriver, UnknownCommandsAndPathsAreErrorsAndTheRunGoesOn) {
    TempDir dir;
    auto r = runDriver("bogus\ntap nothing/here\nscreen\n", dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[0].rfind("error:", 0), 0u);
    EXPECT_EQ(r.lines[1].rfind("error:", 0), 0u);
    EXPECT_EQ(r.lines[2], "1");
}
