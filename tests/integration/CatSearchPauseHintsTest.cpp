// The cat search's pause and hints through the headless driver: the counts a
// pause keeps and drops, what the hints cost and refuse, a loupe ended by
// leaving, and the lens seen in screenshots.
#include <gtest/gtest.h>

#include <cmath>

#include "CatSearchScript.h"
#include "runtime/gfx/ImageIO.h"

using hctest::CatScript;
using hctest::runDriver;
using hctest::TempDir;

TEST(CatSearchPause, KeepsTheClicksOfBeforeAndDropsTheOnesDuringIt) {
    TempDir dir;
    CatScript s;
    s.toCatSearch().start(false, 1).find(1, 2).miss().run("advance 1500").run("get vr text");
    s.run("tap pa").run("get paus visible").run("get pl width").run("get pl height").run("get pl y");
    s.run("advance 3000").run("get vr text").miss().miss().run("get ww text");
    s.run("tap pl").run("get pl width").run("get pl height").run("get pl y").run("get men visible");
    s.run("advance 1000").run("get vr text").miss().run("get ww text");
    s.run("deactivate").run("activate").run("get paus visible").run("calls");
    auto r = runDriver(s.text, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.lineStarting("error");
    const std::vector<std::string> answers(r.lines.begin(), r.lines.begin() + 14);
    const std::vector<std::string> expected = {
        "vr text \"0\"",    "paus visible true", "pl width 300",  "pl height 102",    "pl y 400",
        "vr text \"0\"",    "ww text \"3\"",     "pl width 100",  "pl height 34.15",  "pl y 15.3",
        "men visible true", "vr text \"1\"",     "ww text \"2\"", "paus visible true"};
    EXPECT_EQ(answers, expected);
    int plays = 0, stops = 0;
    for (const auto& l : r.lines) {
        plays += l == "sound play SoundId 0 50";
        stops += l == "sound stop SoundId";
    }
    EXPECT_EQ(plays, 2);  // the start and the resume, each from the beginning
    EXPECT_EQ(stops, 2);  // the pause and the loss of the foreground
}

TEST(CatSearchHints, TheMarkerCostsThreeAndTheLoupeOne) {
    struct Case {
        const char* stored;  // store-set form
        const char* hint;
        const char* after;  // the balance as the store answers
        bool menuOpen;      // a refused hint leaves the menu open
    };
    for (const Case& c :
         {Case{"text 3", "marker", "int 0", false}, Case{"int 2", "marker", "int 2", true},
          Case{"int 2", "lupa", "int 1", false}, Case{"text 1", "lupa", "int 0", false},
          Case{"text 0", "lupa", "text \"0\"", true}, Case{"text lots", "lupa", "text \"lots\"", true}}) {
        SCOPED_TRACE(std::string(c.stored) + " " + c.hint);
        TempDir dir;
        CatScript s;
        s.run(std::string("store-set /localhost nal ") + c.stored).toCatSearch().start(false, 3);
        s.run("tap men").run(std::string("tap mep/") + c.hint).run("store /localhost nal").run("get mep visible");
        auto r = runDriver(s.text, dir.path());
        ASSERT_EQ(r.exitCode, 0) << r.lineStarting("error");
        const std::vector<std::string> expected = {c.after,
                                                   std::string("mep visible ") + (c.menuOpen ? "true" : "false")};
        EXPECT_EQ(r.lines, expected);
    }
}

TEST(CatSearchHints, LeavingDuringALoupeEndsIt) {
    TempDir dir;
    CatScript s;
    s.toCatSearch().start(false, 1).run("tap men").run("tap mep/lupa");
    s.run("get qwer/the_bitmap visible").run("get secc text");
    s.run("tap men").run("tap mep/nazz").run("screen").run("advance 8000");
    s.run("tap igrap").run("tap igra/kot1").run("get secc visible").run("get qwer/the_bitmap visible");
    auto r = runDriver(s.text, dir.path());
    const std::vector<std::string> expected = {"qwer/the_bitmap visible true", "secc text \"7\"", "1",
                                               "secc visible false", "error: get: no object at 'qwer/the_bitmap'"};
    EXPECT_EQ(r.lines, expected);
}

TEST(CatSearchHints, TheLoupeBendsThePictureAroundThePointerOnly) {
    TempDir dir;
    const auto plain = dir.path() / "plain.png", lens = dir.path() / "lens.png";
    CatScript s;
    s.toCatSearch().start(false, 30).run("advance 100").run("screenshot " + plain.string());
    s.run("tap men").run("tap mep/lupa").run("pointer 480 260").run("advance 100").run("screenshot " + lens.string());
    auto r = runDriver(s.text, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.lineStarting("error");
    auto a = rt::loadImageFile(plain.string()), b = rt::loadImageFile(lens.string());
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->width(), b->width());
    auto differs = [&](int x, int y) {
        rt::Color p = a->pixel(x, y), q = b->pixel(x, y);
        return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24;
    };
    int nearChanged = 0, nearCount = 0, farChanged = 0;
    // The top bar holds the loupe's seconds and the clock, so only the picture below it counts.
    for (int y = 64; y < a->height(); y += 2)
        for (int x = 0; x < a->width(); x += 2) {
            const double d = std::hypot(x - 480.0, y - 260.0);
            if (d < 70) {
                ++nearCount;
                nearChanged += differs(x, y);
            } else if (d > 130) {
                farChanged += differs(x, y);
            }
        }
    EXPECT_GT(nearChanged, nearCount / 4) << nearChanged << " of " << nearCount;
    EXPECT_EQ(farChanged, 0);
}

// An interstitial covers the game as on a phone: under it the app is in the
// background, so the search pauses (tick and music stop, the pause panel
// shows) and stays paused once the advert is closed, until the player resumes.
// The advert costs no second of the clock.
TEST(CatSearchAdvert, AnInterstitialPausesTheSearchUnderIt) {
    TempDir dir;
    CatScript s;
    s.run("ad-ready yes").run("ad-cover yes").toCatSearch().start(false, 1);
    for (int place = 1; place <= 5; ++place) s.find(place, place + 1).run("advance 400");
    s.run("calls").find(6, 7).run("advance 40").run("calls").run("get paus visible").run("get vr text");
    s.run("advance 10000").run("get vr text").run("ad-close").run("advance 3000").run("get vr text");
    s.run("get paus visible").run("get pl visible").run("tap pl").run("advance 1010").run("get vr text");
    auto r = runDriver(s.text, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.lineStarting("error");
    auto shown = std::find(r.lines.begin(), r.lines.end(), "ad presentInterstitial");
    ASSERT_NE(shown, r.lines.end());
    EXPECT_NE(std::find(shown, r.lines.end(), "sound stop SoundId"), r.lines.end());
    auto paused = std::find(shown, r.lines.end(), "paus visible true");
    ASSERT_NE(paused, r.lines.end());
    ASSERT_GE(r.lines.end() - paused, 7);
    const std::string atPause = paused[1];
    EXPECT_EQ(atPause, "vr text \"1\"");  // the clock as it stood after the five finds
    EXPECT_EQ(paused[2], atPause);        // nothing counted under the advert
    EXPECT_EQ(paused[3], atPause);        // nor after it, until the player resumes
    EXPECT_EQ(paused[4], "paus visible true");
    EXPECT_EQ(paused[5], "pl visible true");
    EXPECT_EQ(paused[6], "vr text \"2\"");  // one second on from the resume
}

// The loupe magnifies: the shown cat, with the lens centred on it, covers a far
// larger patch of the screen than without the lens. Each cat's patch is what
// changes on screen when that cat is found and gone, with and without a lens.
TEST(CatSearchHints, TheLoupeEnlargesTheCatUnderIt) {
    TempDir dir;
    const int place = 30, next = 5;
    CatScript ask;
    ask.toCatSearch().run("get qwer/q30 x").run("get qwer/q30 y").run("get qwer/q30/qq width");
    auto where = runDriver(ask.run("get qwer/q30/qq height").text, dir.path() / "where");
    ASSERT_EQ(where.lines.size(), 4u);
    auto value = [&](size_t i) { return std::stod(where.lines[i].substr(where.lines[i].rfind(' ') + 1)); };
    const int cx = int(value(0) + value(2) / 2), cy = int(value(1) + value(3) / 2);
    const std::string pointer = "pointer " + std::to_string(cx) + " " + std::to_string(cy);

    const auto plainCat = dir.path() / "plain-cat.png", plainGone = dir.path() / "plain-gone.png";
    const auto lensCat = dir.path() / "lens-cat.png", lensGone = dir.path() / "lens-gone.png";
    CatScript s;
    s.toCatSearch().start(false, place).run("advance 1100").run("screenshot " + plainCat.string());
    s.run("tap men").run("tap mep/lupa").run(pointer).run("advance 100").run("screenshot " + lensCat.string());
    // The find shows the next cat far away; a new loupe draws the picture again, now without this cat.
    s.run("advance 7500").find(place, next).run("advance 1100").run("screenshot " + plainGone.string());
    s.run("tap men").run("tap mep/lupa").run(pointer).run("advance 100").run("screenshot " + lensGone.string());
    auto r = runDriver(s.text, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.lineStarting("error");

    struct Patch {
        int area = 0, left = 1 << 20, right = -1;
    };
    auto patch = [&](const std::filesystem::path& withCat, const std::filesystem::path& without) {
        auto a = rt::loadImageFile(withCat.string()), b = rt::loadImageFile(without.string());
        Patch p;
        if (!a || !b) return p;
        // The lens is 200 px wide: only what lies under it counts.
        for (int y = cy - 100; y < cy + 100; ++y)
            for (int x = cx - 100; x < cx + 100; ++x) {
                rt::Color u = a->pixel(x, y), v = b->pixel(x, y);
                if (std::abs(u.r - v.r) + std::abs(u.g - v.g) + std::abs(u.b - v.b) <= 40) continue;
                ++p.area;
                p.left = std::min(p.left, x);
                p.right = std::max(p.right, x);
            }
        return p;
    };
    const Patch plain = patch(plainCat, plainGone), lens = patch(lensCat, lensGone);
    ASSERT_GT(plain.area, 200) << "no cat to be seen at place " << place;
    const int plainWidth = plain.right - plain.left + 1, lensWidth = lens.right - lens.left + 1;
    EXPECT_GT(lensWidth, plainWidth * 3 / 2) << plainWidth << " px wide without the lens, " << lensWidth << " with";
    EXPECT_GT(lens.area, plain.area * 2) << plain.area << " px without the lens, " << lens.area << " with";
}
