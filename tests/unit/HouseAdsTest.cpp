// The house adverts, run headless on a runtime of their own: an
// interstitial made ready and shown, a rewarded video received and shown, and
// each card closed by its own control or by its time.
#include <gtest/gtest.h>

#include "runtime/Runtime.h"
#include "runtime/services/BrowserAddress.h"
#include "runtime/services/HouseAds.h"
#include "shell/DesktopTexts.h"

namespace {

class HouseAdsTest : public ::testing::Test {
protected:
    rt::Runtime runtime{HC_ASSETS_DIR};
    rt::HouseAds ads{runtime, hc::houseAdvert()};

    void advance(double ms) { runtime.advanceTo(runtime.now() + ms); }
    rt::Point closePoint() {
        rt::Node& close = ads.card()->at("card/close");
        return close.worldMatrix().apply({close.baseWidth() / 2, close.baseHeight() / 2});
    }
};

TEST_F(HouseAdsTest, AnInterstitialIsReadyShortlyAfterItIsPrepared) {
    EXPECT_FALSE(ads.interstitialReady());
    ads.presentInterstitial();
    EXPECT_EQ(ads.card(), nullptr);  // nothing ready, nothing shown

    ads.prepareInterstitial();
    advance(rt::HouseAds::PrepareMs - 10);
    EXPECT_FALSE(ads.interstitialReady());
    advance(20);
    ASSERT_TRUE(ads.interstitialReady());

    ads.presentInterstitial();
    ASSERT_NE(ads.card(), nullptr);
    EXPECT_EQ(ads.card()->parent(), &runtime.stage().systemLayer());
    EXPECT_FALSE(ads.interstitialReady());  // one advert, shown once
    advance(rt::HouseAds::InterstitialShowMs + 50);
    EXPECT_EQ(ads.card(), nullptr);
    EXPECT_TRUE(runtime.stage().systemLayer().children().empty());
}

TEST_F(HouseAdsTest, TheCloseControlTakesTheCardOffAndItsTapsGoNoFurther) {
    ads.prepareInterstitial();
    advance(rt::HouseAds::PrepareMs + 10);
    ads.presentInterstitial();
    ASSERT_NE(ads.card(), nullptr);

    // A game object under the card never sees a tap on the advert.
    int gameTaps = 0;
    auto game = std::make_unique<rt::Node>("game");
    game->setBaseSize(960, 540);
    game->setFill({10, 10, 10, 255});
    game->addListener(rt::EventType::Tap, "count", [&](rt::Event&) { ++gameTaps; });
    runtime.stage().setScreen(std::move(game));
    runtime.stage().tap({20, 20});
    EXPECT_EQ(gameTaps, 0);

    runtime.stage().tap(closePoint());
    EXPECT_EQ(ads.card(), nullptr);
    advance(20);
    EXPECT_TRUE(runtime.stage().systemLayer().children().empty());
    runtime.stage().tap({20, 20});
    EXPECT_EQ(gameTaps, 1);
    // Its own timer finds nothing left to close.
    advance(rt::HouseAds::InterstitialShowMs);
    EXPECT_EQ(ads.card(), nullptr);
}

TEST_F(HouseAdsTest, APreparedVideoIsReceivedAndPlaysForItsSeconds) {
    int received = 0;
    ads.addListener(rt::EventType::VideoReceived, "test", [&](rt::Event&) { ++received; });
    ads.presentVideo();
    EXPECT_EQ(ads.card(), nullptr);  // no video yet

    ads.prepareVideo("unit");
    ads.prepareVideo("unit");  // asked twice while coming: received once
    advance(rt::HouseAds::VideoArrivesMs + 10);
    EXPECT_EQ(received, 1);

    ads.presentVideo();
    ASSERT_NE(ads.card(), nullptr);
    advance(1000 * (rt::HouseAds::VideoSeconds - 1) + 10);
    EXPECT_NE(ads.card(), nullptr);
    advance(1000);
    EXPECT_EQ(ads.card(), nullptr);
    ads.presentVideo();
    EXPECT_EQ(ads.card(), nullptr);  // that video was used up
}

// An interstitial over the game puts the app in the background, as a phone's
// does: deactivate on the frame after it opens, activate on the frame after it
// closes (by its control or its time). A video card leaves the game as it is.
TEST_F(HouseAdsTest, AnInterstitialSendsTheGameToTheBackgroundWhileItShows) {
    runtime.setServicePump([this](double now) { ads.update(now); });
    std::vector<std::string> heard;
    runtime.stage().addListener(rt::EventType::Deactivate, "test", [&](rt::Event&) { heard.push_back("deactivate"); });
    runtime.stage().addListener(rt::EventType::Activate, "test", [&](rt::Event&) { heard.push_back("activate"); });

    ads.prepareInterstitial();
    advance(rt::HouseAds::PrepareMs + 10);
    ads.presentInterstitial();
    EXPECT_TRUE(heard.empty());  // never inside the game's own call
    advance(40);
    EXPECT_EQ(heard, std::vector<std::string>{"deactivate"});
    EXPECT_TRUE(runtime.stage().inBackground());
    runtime.stage().tap(closePoint());
    advance(40);
    EXPECT_EQ(heard, (std::vector<std::string>{"deactivate", "activate"}));

    // Closed by its time, and with the window's focus lost meanwhile: the game
    // comes back only when both are over.
    ads.prepareInterstitial();
    advance(rt::HouseAds::PrepareMs + 10);
    ads.presentInterstitial();
    advance(40);
    runtime.stage().enterBackground();
    advance(rt::HouseAds::InterstitialShowMs + 50);
    EXPECT_EQ(ads.card(), nullptr);
    EXPECT_EQ(heard.size(), 3u);
    runtime.stage().leaveBackground();
    EXPECT_EQ(heard.back(), "activate");
    EXPECT_EQ(heard.size(), 4u);

    ads.prepareVideo("unit");
    advance(rt::HouseAds::VideoArrivesMs + 10);
    ads.presentVideo();
    ASSERT_NE(ads.card(), nullptr);
    advance(1000);
    EXPECT_EQ(heard.size(), 4u);
}

TEST(HouseAdsGone, AServiceDestroyedWithACardShownLeavesNoTimerBehind) {
    rt::Runtime runtime{HC_ASSETS_DIR};
    {
        rt::HouseAds ads(runtime, hc::houseAdvert());
        ads.prepareVideo("unit");
        runtime.advanceTo(rt::HouseAds::VideoArrivesMs + 10);
        ads.presentVideo();
        ads.prepareInterstitial();
    }
    runtime.advanceTo(20000);
    EXPECT_TRUE(runtime.stage().systemLayer().children().empty());
}

TEST(XdgBrowserAddress, OnlyWebAddressesPass) {
    struct Case {
        const char* url;
        bool ok;
    };
    for (const Case& c :
         {Case{"https://vk.com/hiddencats", true}, Case{"HTTP://example.org/a?b=c#d", true},
          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}, Case{"https://", false},
          Case{"https:///path", false}, Case{"--help", false}, Case{"https://a.b/x y", false},
          Case{"https://a.b/\n", false}, Case{"", false}, Case{"vk.com", false}})
        EXPECT_EQ(rt::isBrowserAddress(c.url), c.ok) << c.url;
}

}  // namespace
