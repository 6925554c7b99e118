// The cat search played in-process: waiting for a start, the starts, finds and
// misses, the popup timers, the pacing of interstitials, the end, the pause and
// the exits.
#include "CatSearchFixture.h"
#include "catsearch/CatSearchTexts.h"
#include "runtime/events/Event.h"

using hctest::CatSearchFixture;

namespace {
constexpr const char* Music = "sound play SoundId 0 50";
}

TEST_F(CatSearchFixture, TheSceneHoldsEveryObjectTheCodeUses) {
    EXPECT_NO_THROW(mc->checkScenes());
}

TEST_F(CatSearchFixture, BeforeAStartNothingCountsAndNothingRuns) {
    enter();
    EXPECT_FALSE(shown("qwer"));
    EXPECT_EQ(shownIndex(), -1);
    for (const char* p : {"na", "ww", "vr", "tna", "kl", "tvr", "ch", "okok", "pa", "men", "pob", "vi", "paus", "pl"})
        EXPECT_FALSE(shown(p)) << p;
    EXPECT_EQ(text("na"), "0");
    calls();
    tapAt(besideTheCats());
    headless->runtime().stage().deactivate();
    advance(3000);
    EXPECT_EQ(cs().rrr, -1);
    EXPECT_EQ(cs().tim, 0);
    EXPECT_FALSE(shown("paus"));
    EXPECT_TRUE(calls().empty());
}

TEST_F(CatSearchFixture, EitherStartShowsTheGameAndOneCat) {
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Russian");
        TearDown();
        SetUp();
        auto scene = headless->runtime().scenes().instantiate("catsearch");
        play(english, 17);
        EXPECT_TRUE(shown("qwer"));
        EXPECT_EQ(shownIndex(), 17);
        EXPECT_EQ(cs().us, 17);
        EXPECT_EQ(node("neve1").currentFrame(), 1);  // the first draw leaves it alone
        for (const char* p :
             {"na", "ww", "vr", "tna", "kl", "tvr", "ch", "okok", "pa", "men", "mep/lupa", "mep/marker"})
            EXPECT_TRUE(shown(p)) << p;
        EXPECT_FALSE(shown("zzz"));
        EXPECT_FALSE(shown("zzzz"));
        EXPECT_EQ(cs().zauk, english ? hc::LanguageEnglish : hc::LanguageRussian);
        for (const hc::EnglishText& t : hc::CatSearchEnglishTexts) {
            const std::string editor = hc::as<rt::TextNode>(scene->at(t.path)).text();
            EXPECT_EQ(text(t.path), english ? std::string(t.text) : editor) << t.path;
        }
        EXPECT_EQ(count(calls(), Music), 1);
        // One game a visit: a second start begins no second music.
        cs().fl_TapHandler();
        cs().fl_TapHandlerzzzz();
        EXPECT_EQ(count(calls(), Music), 0);
        EXPECT_EQ(shownIndex(), 17);
    }
}

TEST_F(CatSearchFixture, AFindCountsDrawsAnUnfoundCatAndIsAClick) {
    play(false, 0);
    calls();
    // The first two draws land on found places (the one just found, then again), the third is free.
    headless->random().queue(0.0);
    headless->random().queue(0.001);
    findShown(40);
    EXPECT_EQ(cs().nay, 1);
    EXPECT_EQ(text("na"), "1");
    EXPECT_EQ(cs().yu[0], 1);
    EXPECT_EQ(shownIndex(), 40);
    EXPECT_TRUE(shown("vi"));
    EXPECT_EQ(text("ww"), "0");  // the first tap on the picture shows 0
    EXPECT_EQ(node("neve").currentFrame(), 1);
    EXPECT_EQ(node("neve1").currentFrame(), 2);
    EXPECT_TRUE(has(calls(), "vibrate 150"));
}

TEST_F(CatSearchFixture, TheFindPulsesOnlyWhenAllowedAndPossible) {
    struct Case {
        const char* vibra;
        bool device;
        bool pulse;
    };
    for (const Case& c : {Case{"1", true, true}, Case{"0", true, false}, Case{"1", false, false}}) {
        SCOPED_TRACE(std::string(c.vibra) + (c.device ? " device" : " no device"));
        TearDown();
        SetUp();
        hc::writeText(store(), hc::SharedKey::vibra, c.vibra);
        headless->vibrator().setCanVibrate(c.device);
        play();
        calls();
        findShown(3);
        EXPECT_EQ(has(calls(), "vibrate 150"), c.pulse);
        EXPECT_EQ(cs().nay, 1);
    }
}

TEST_F(CatSearchFixture, AMissPlaysOnlyOnceTheDrawClipRests) {
    play();
    findShown(5);
    tapAt(besideTheCats());
    EXPECT_EQ(node("neve").currentFrame(), 1);
    advance(1000);
    EXPECT_EQ(node("neve1").currentFrame(), 26);
    EXPECT_FALSE(node("neve1").isPlaying());
    tapAt(besideTheCats());
    EXPECT_EQ(node("neve").currentFrame(), 2);
    EXPECT_TRUE(node("neve").isPlaying());
    EXPECT_EQ(text("ww"), "2");
    // A find right after never plays it, whatever stood before.
    advance(2000);
    findShown(9);
    EXPECT_EQ(node("neve").currentFrame(), node("neve").totalFrames());
}

TEST_F(CatSearchFixture, EachPopupHasATimerOfItsOwn) {
    play();
    findShown(1);
    advance(500);
    findShown(2);
    advance(499);
    EXPECT_TRUE(shown("vi"));
    advance(2);
    EXPECT_FALSE(shown("vi"));  // hidden 1000 ms after the first find
}

TEST_F(CatSearchFixture, FindsFiveAndSixPaceAnInterstitial) {
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "ready" : "not ready");
        TearDown();
        SetUp();
        headless->ads().setReady(ready);
        play();
        std::vector<std::vector<std::string>> perFind;
        for (int k = 1; k <= 12; ++k) {
            calls();
            findShown(k);
            perFind.push_back(calls());
        }
        for (int k = 1; k <= 12; ++k) {
            const auto& c = perFind[k - 1];
            EXPECT_EQ(has(c, "ad prepareInterstitial"), k == 5 || k == 11) << "find " << k;
            EXPECT_EQ(has(c, std::string("ad interstitialReady ") + (ready ? "yes" : "no")), k == 6 || k == 12)
                << "find " << k;
            EXPECT_EQ(has(c, "ad presentInterstitial"), ready && (k == 6 || k == 12)) << "find " << k;
        }
        EXPECT_EQ(cs().recc, 0);
    }
}

TEST_F(CatSearchFixture, TheTickAfterThe53rdFindEndsTheGame) {
    // The last cat is place 1, on the bookshelf, clear of the result panel.
    play(false, 1);
    advance(2000);
    findInOrder(53, 1);
    EXPECT_EQ(shownIndex(), 0);  // the last cat waits for the tick
    EXPECT_FALSE(shown("pob"));
    calls();
    advance(1000);
    ASSERT_TRUE(shown("pob"));
    EXPECT_TRUE(cs().ended());
    const std::string rez = text("pob/rez");
    EXPECT_EQ(rez, hc::catSearchResultText(hc::LanguageRussian, text("vr"), text("ww"), cs().znu));
    EXPECT_EQ(cs().znu, hc::catSearchScore(52, 3));
    auto c = calls();
    EXPECT_TRUE(has(c, "sound stop SoundId"));
    EXPECT_TRUE(has(c, "ad prepareVideo " + mc->run().videoID));
    EXPECT_EQ(shownIndex(), 0);

    // After the end: the tick is still, a 54th find counts but shows nothing new,
    // taps still count, the result stands, and the pause does nothing.
    advance(3000);
    EXPECT_EQ(cs().tim, 3);
    findShown(0);
    EXPECT_EQ(text("na"), "54");
    EXPECT_EQ(shownIndex(), -1);
    tapAt(besideTheCats());
    EXPECT_EQ(text("ww"), "54");
    tap("pa");
    headless->runtime().stage().deactivate();
    EXPECT_FALSE(shown("paus"));
    advance(2000);
    EXPECT_EQ(text("pob/rez"), rez);
    EXPECT_FALSE(has(calls(), Music));

    // A received video is presented; the panel's button unlocks stage one, also over "1".
    headless->ads().sendVideo();
    advance(40);
    EXPECT_TRUE(has(calls(), "ad presentVideo"));
    hc::writeText(store(), hc::SharedKey::stage, "1");
    tap("pob/zao");
    EXPECT_EQ(mc->currentScreen(), hc::ScreenId::Menu);
    EXPECT_EQ(store().get("stage"), rt::StoreValue::text("2"));
}

TEST_F(CatSearchFixture, The54thFindBeforeTheTickEndsItTheSameWay) {
    play();
    findInOrder(54);
    EXPECT_EQ(shownIndex(), -1);
    advance(1000);
    EXPECT_TRUE(shown("pob"));
    EXPECT_EQ(text("na"), "54");
}

TEST_F(CatSearchFixture, APauseStopsTheTickAndDropsItsTaps) {
    play();
    findShown(1);
    tapAt(besideTheCats());  // rrr 1
    advance(1500);
    EXPECT_EQ(text("vr"), "0");
    calls();
    tap("pa");
    EXPECT_TRUE(shown("paus"));
    EXPECT_FALSE(shown("men"));
    EXPECT_TRUE(shown("pl"));
    EXPECT_DOUBLE_EQ(node("pl").width(), 300);
    EXPECT_DOUBLE_EQ(node("pl").height(), 102);
    EXPECT_DOUBLE_EQ(node("pl").y(), 400);
    EXPECT_TRUE(has(calls(), "sound stop SoundId"));
    advance(3000);
    EXPECT_EQ(text("vr"), "0");
    tapAt(besideTheCats());
    tapAt(besideTheCats());
    EXPECT_EQ(text("ww"), "3");  // taps during the pause count for now
    headless->runtime().stage().activate();
    EXPECT_TRUE(shown("paus"));  // coming back changes nothing

    tap("pl");
    EXPECT_EQ(cs().rrr, 1);
    EXPECT_EQ(text("ww"), "3");  // shown again at the next tap
    EXPECT_FALSE(shown("paus"));
    EXPECT_FALSE(shown("pl"));
    EXPECT_TRUE(shown("men"));
    EXPECT_TRUE(shown("pa"));
    EXPECT_DOUBLE_EQ(node("pl").width(), 100);
    EXPECT_NEAR(node("pl").height(), 34.15, 1e-9);
    EXPECT_DOUBLE_EQ(node("pl").y(), 15.3);
    EXPECT_TRUE(has(calls(), Music));
    advance(999);
    EXPECT_EQ(text("vr"), "0");
    advance(1);
    EXPECT_EQ(text("vr"), "1");
    tapAt(besideTheCats());
    EXPECT_EQ(text("ww"), "2");

    // Losing the foreground pauses the same way.
    headless->runtime().stage().deactivate();
    EXPECT_TRUE(shown("paus"));
    EXPECT_TRUE(has(calls(), "sound stop SoundId"));
}

TEST_F(CatSearchFixture, BothExitsStopWhatTheScreenSetGoing) {
    struct Case {
        const char* name;
        bool result;  // through the result panel, else through the hint menu
    };
    for (const Case& c : {Case{"hint menu", false}, Case{"result panel", true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        hc::writeText(store(), hc::SharedKey::stage, "1");
        play();
        if (c.result) {
            findInOrder(53);
            advance(1000);
            tap("pob/zao");
        } else {
            tap("men");
            tap("mep/nazz");
        }
        EXPECT_EQ(mc->currentScreen(), hc::ScreenId::Menu);
        EXPECT_EQ(store().get("stage"), rt::StoreValue::text(c.result ? "2" : "1"));
        rt::Stage& stage = headless->runtime().stage();
        EXPECT_FALSE(stage.hasListener(rt::EventType::Activate, "fl_Activate"));
        EXPECT_FALSE(stage.hasListener(rt::EventType::Deactivate, "fl_Deactivate"));
        EXPECT_FALSE(headless->ads().hasListener(rt::EventType::VideoReceived, "onVideoEvent3"));
        EXPECT_FALSE(cs().fl_CountDownTimerInstancemz919->running());
        auto c1 = calls();
        if (!c.result) {
            EXPECT_TRUE(has(c1, "sound stop SoundId"));
        }
        headless->ads().sendVideo();
        advance(2000);
        EXPECT_FALSE(has(calls(), "ad presentVideo"));

        // The next visit is a fresh game with the scene's own texts.
        enter();
        EXPECT_EQ(cs().nay, 0);
        EXPECT_EQ(cs().rrr, -1);
        EXPECT_EQ(cs().tim, 0);
        EXPECT_EQ(cs().recc, 0);
        EXPECT_EQ(cs().zauk, hc::LanguageRussian);
        EXPECT_EQ(cs().us, 54);
        for (int f : cs().yu) EXPECT_EQ(f, 0);
        EXPECT_FALSE(cs().fl_CountDownTimerInstancemz919->running());
        EXPECT_EQ(text("pa/pau"), "Пауза");
    }
}

TEST_F(CatSearchFixture, TheBackKeyLeavesAsTheHintMenuDoes) {
    enter();
    mc->backKey();
    EXPECT_EQ(mc->currentScreen(), hc::ScreenId::Menu);
    enter();
    draw(0);
    tap("zzz");
    calls();
    mc->backKey();
    EXPECT_EQ(mc->currentScreen(), hc::ScreenId::Menu);
    EXPECT_TRUE(has(calls(), "sound stop SoundId"));
}

TEST_F(CatSearchFixture, TwoTapsInOneFrameAreTakenInTurn) {
    play(false, 30);
    const rt::Point cat = centreOf(*view().qq[30]);
    draw(2);
    tapAt(cat);
    tapAt(cat);  // the cat is gone: this one lands on the picture
    EXPECT_EQ(cs().nay, 1);
    EXPECT_EQ(cs().rrr, 1);
    EXPECT_EQ(shownIndex(), 2);
}
