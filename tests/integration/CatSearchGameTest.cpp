// Whole cat searches played from the menu through the headless driver: the
// first cat, finds with their popup and pulse, the interstitials paced by
// finds, the end on the tick after the 53rd find, the score, the closing video
// and the way back to the menu; and the miss animation.
#include <gtest/gtest.h>

#include "CatSearchScript.h"
#include "shell/AppSettings.h"

using hctest::CatScript;
using hctest::foundMark;
using hctest::runDriver;
using hctest::TempDir;

namespace {

std::string videoId() {
    return hc::AppSettings::load(std::string(HC_SOURCE_DIR) + "/assets/settings.json").videoID;
}

}  // namespace

TEST(CatSearchGame, AWholeGameInEachLanguage) {
    struct Case {
        bool english;
        const char* result;  // as the driver quotes it
        const char* foundLabel;
    };
    for (const Case& c : {Case{false, R"("Результат:+\n+Время 60\n+Кликов 70\n+Очков 19738")", "Найдено"},
                          Case{true, R"("Result:+\n+Time 60\n+Clicks 70\n+Points 19738")", "Found"}}) {
        SCOPED_TRACE(c.english ? "English" : "Russian");
        TempDir dir;
        CatScript s;
        s.toCatSearch().run("ad-ready yes").start(c.english, 1);
        s.run("get qwer/q1 visible").run("get qwer/q2 visible").run("get tna text").mark();
        // 52 finds in a row, each place's cat drawn next, with a mark after each.
        for (int place = 1; place <= 52; ++place) {
            s.find(place, place + 1);
            if (place == 1) s.run("get vi visible");
            s.mark();
        }
        // 18 taps beside the cats: with the finds, 70 clicks once the last cat is found.
        for (int i = 0; i < 18; ++i) s.miss();
        s.run("get ww text").run("advance 60000").run("get vr text");
        s.find(53, 54).run("get qwer/q54 visible").run("get pob visible").mark();
        s.run("advance 1000").run("get pob visible").run("get vr text").run("get ww text").run("get pob/rez text");
        s.run("calls").run("get na text");
        s.run("ad-video").run("calls").run("store-set /localhost stage text 1").run("tap pob/zao");
        s.run("screen").run("store /localhost stage");
        auto r = runDriver(s.text, dir.path());
        ASSERT_EQ(r.exitCode, 0) << r.lineStarting("error");

        for (const std::string line :
             {"qwer/q1 visible true", "qwer/q2 visible false", "vi visible true", "ww text \"69\"", "vr text \"59\"",
              "qwer/q54 visible true", "pob visible false", "pob visible true", "vr text \"60\"", "ww text \"70\""})
            EXPECT_TRUE(r.has(line)) << line;
        EXPECT_TRUE(r.has(std::string("tna text \"") + c.foundLabel + "\""));
        EXPECT_TRUE(r.has(std::string("pob/rez text ") + c.result));

        // What each find asked of the services.
        for (int find = 1; find <= 52; ++find) {
            auto asked = hctest::between(r, foundMark(find - 1), foundMark(find));
            SCOPED_TRACE("find " + std::to_string(find));
            EXPECT_TRUE(hctest::contains(asked, "vibrate 150"));
            const bool prepares = find % 6 == 5, shows = find % 6 == 0;
            EXPECT_EQ(hctest::contains(asked, "ad prepareInterstitial"), prepares);
            EXPECT_EQ(hctest::contains(asked, "ad presentInterstitial"), shows);
            EXPECT_EQ(hctest::contains(asked, "ad interstitialReady yes"), shows);
        }
        auto atEnd = hctest::between(r, foundMark(53), foundMark(53));
        EXPECT_TRUE(hctest::contains(atEnd, "sound stop SoundId"));
        EXPECT_TRUE(hctest::contains(atEnd, "ad prepareVideo " + videoId()));
        EXPECT_TRUE(r.has("ad presentVideo"));
        EXPECT_TRUE(r.has("1"));  // back on the menu
        EXPECT_TRUE(r.has("text \"2\""));
    }
}

TEST(CatSearchGame, TheMissAnimationWaitsForTheDrawClipToRest) {
    TempDir dir;
    CatScript s;
    s.toCatSearch().start(false, 5).run("get qwer/q5 visible").run("get neve1 frame");
    s.miss().run("get neve frame");  // the first cat leaves the draw clip at rest on frame 1
    s.find(5, 6).miss().run("get neve frame").run("advance 1000").run("get neve1 frame");
    s.miss().run("get neve frame").run("get ww text");
    auto r = runDriver(s.text, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.lineStarting("error");
    const std::vector<std::string> expected = {"qwer/q5 visible true", "neve1 frame 1", "neve frame 1", "neve frame 1",
                                               "neve1 frame 26",       "neve frame 2",  "ww text \"3\""};
    EXPECT_EQ(r.lines, expected);
}
