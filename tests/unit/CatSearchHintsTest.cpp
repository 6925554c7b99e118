// The hint menu, the "Show cat" marker, the loupe and the two community links,
// played in-process against balances of every form the store may hold.
#include "CatSearchFixture.h"

using hctest::CatSearchFixture;

namespace {

// One row gives the value stored under nal, the text the menu shows for it, which hints it can pay
// for and which of al2 and al1 show. The marker needs at least 3 and the loupe at least 1. In
// these rows al2 shows below 3, but al1 only at exactly 0, so -2 shows al2 alone.
struct Balance {
    const char* name;
    rt::StoreValue stored;
    const char* shown;
    bool markerAllowed, loupeAllowed, al2, al1;
};

// The numbers sit on both sides of each price: 3 pays for either hint, 2 and 1 for the loupe only,
// 0 and -2 for neither. The stored form must not matter: blanks around a number are dropped, and
// text such as "abc" counts as 0.
const Balance Balances[] = {
    {"text 3", rt::StoreValue::text("3"), "3", true, true, false, false},
    {"number 2", rt::StoreValue::number(2), "2", false, true, true, false},
    {"text 1", rt::StoreValue::text("1"), "1", false, true, true, false},
    {"number 0", rt::StoreValue::number(0), "0", false, false, true, true},
    {"text with blanks", rt::StoreValue::text(" 7 "), "7", true, true, false, false},
    {"not a number", rt::StoreValue::text("abc"), "0", false, false, true, true},
    {"empty text", rt::StoreValue::text(""), "0", false, false, true, true},
    {"negative", rt::StoreValue::number(-2), "-2", false, false, true, false},
};

}  // namespace

TEST_F(CatSearchFixture, HintsChargeWhatTheBalanceAllows) {
    for (const Balance& b : Balances) {
        SCOPED_TRACE(b.name);
        for (bool marker : {true, false}) {
            // A tap changes the game, so each row and each hint gets a new one, torn down and set
            // up by hand inside the single test body. The folder is the same for every round,
            // which is why the balance is written again each time.
            TearDown();
            SetUp();
            store().set("nal", b.stored);
            play();
            EXPECT_EQ(text("mep/baks"), b.shown);
            tap("men");
            EXPECT_TRUE(shown("mep"));
            EXPECT_EQ(shown("mep/al2"), b.al2);
            EXPECT_EQ(shown("mep/al1"), b.al1);
            // Read as a number because the row may hold text. A successful charge writes a number
            // back whatever was there: " 7 " reads as 7, and the marker leaves number 4.
            const long long before = hc::readNumber(store(), hc::SharedKey::nal);
            tap(marker ? "mep/marker" : "mep/lupa");
            const bool allowed = marker ? b.markerAllowed : b.loupeAllowed;
            if (allowed) {
                const long long after = before - (marker ? 3 : 1);
                EXPECT_EQ(store().get("nal"), rt::StoreValue::number(after));
                EXPECT_EQ(text("mep/baks"), std::to_string(after));
                EXPECT_FALSE(shown("mep"));
                EXPECT_FALSE(shown("men1"));
                EXPECT_TRUE(shown("men"));
            } else {
                // Refused: no charge, the menu stays open.
                EXPECT_EQ(text("mep/baks"), b.shown);
                EXPECT_TRUE(shown("mep"));
                // Compared with the stored value itself, so a refusal must not even tidy it: text
                // "abc" stays text and does not become number 0.
                EXPECT_EQ(store().get("nal"), b.stored);
            }
        }
    }
}

TEST_F(CatSearchFixture, TheMarkerFadesTheShownCatWhichStillTakesTaps) {
    hc::writeNumber(store(), hc::SharedKey::nal, 6);
    play(false, 12);
    tap("men");
    tap("mep/marker");
    rt::Node& qq = *view().qq[12];
    // The fade takes about a second: near half at 500 ms, and exactly 0 by 1100 ms.
    advance(500);
    EXPECT_NEAR(qq.alpha(), 0.5, 0.05);
    advance(600);
    EXPECT_DOUBLE_EQ(qq.alpha(), 0.0);
    for (int i = 0; i < hc::HidingPlaceCount; ++i) {
        if (i != 12) {
            EXPECT_DOUBLE_EQ(view().qq[i]->alpha(), 1.0) << i;
        }
    }
    advance(1000);
    EXPECT_DOUBLE_EQ(node("mep/marker").scaleX(), 1.0);  // its zoom ran to the end
    // findShown looks at whether the place is visible, not at the alpha of its qq, so index 12
    // still counts as shown at alpha 0 and its tap must score.
    findShown(3);
    EXPECT_EQ(cs().nay, 1);
}

TEST_F(CatSearchFixture, TheMarkerWithNoCatShownCostsAndFadesNothing) {
    hc::writeNumber(store(), hc::SharedKey::nal, 3);
    play();
    // Uses up all 54 places. The last find queues index 0 again, yet no place may appear after it.
    findInOrder(54);
    ASSERT_EQ(shownIndex(), -1);
    tap("men");
    tap("mep/marker");
    // The price of 3 is taken although there is no cat to fade.
    EXPECT_EQ(store().get("nal"), rt::StoreValue::number(0));
    advance(1500);
    for (rt::Node* qq : view().qq) EXPECT_DOUBLE_EQ(qq->alpha(), 1.0);
}

TEST_F(CatSearchFixture, TheLoupeLaysALensOverThePictureForSevenTicks) {
    hc::writeNumber(store(), hc::SharedKey::nal, 5);
    play(false, 20);
    tap("men");
    tap("mep/lupa");
    hc::Loupe& loupe = cs().loupe();
    rt::Stage& stage = headless->runtime().stage();
    ASSERT_TRUE(loupe.running());
    EXPECT_EQ(loupe.the_bitmap->parent(), view().qwer);
    // The lens must be the last child of the picture, over everything else in it, and must ignore
    // the mouse, or it would swallow the taps meant for the cats.
    EXPECT_EQ(view().qwer->children().back().get(), loupe.the_bitmap);
    EXPECT_FALSE(loupe.the_bitmap->mouseEnabled());
    EXPECT_TRUE(shown("secc"));
    EXPECT_EQ(text("secc"), "7");

    // The lens follows the pointer, centred on it.
    stage.setPointer({300, 250});
    // A short wait lets the frame listener move the lens. Its map point is its top left corner,
    // half of its 200 pixels back from the pointer: 300 - 100 = 200 and 250 - 100 = 150.
    advance(40);
    ASSERT_TRUE(loupe.the_bitmap->filter().has_value());
    EXPECT_DOUBLE_EQ(loupe.the_bitmap->filter()->mapPoint.x, 200);
    EXPECT_DOUBLE_EQ(loupe.the_bitmap->filter()->mapPoint.y, 150);

    // Taps go through the snapshot to the cat beneath.
    findShown(21);
    EXPECT_EQ(cs().nay, 1);

    // A second loupe costs one more, counts from 7 again and keeps one lens.
    advance(2000);
    // About two seconds have passed since the start, so two ticks took the count from 7 to 5.
    EXPECT_EQ(text("secc"), "5");
    tap("men");
    tap("mep/lupa");
    EXPECT_EQ(store().get("nal"), rt::StoreValue::number(3));
    EXPECT_EQ(text("secc"), "7");
    int lenses = 0;
    // Counted by address: starting again must reuse the same bitmap, neither adding it twice nor
    // leaving it out.
    for (const auto& c : view().qwer->children()) lenses += c.get() == loupe.the_bitmap;
    EXPECT_EQ(lenses, 1);

    // A pause does not stop it: it ends on the seventh tick of its countdown.
    tap("pa");
    // Six ticks bring the restarted count from 7 to 1 with the loupe still running; the next
    // second brings the seventh, which ends it.
    advance(6000);
    EXPECT_TRUE(loupe.running());
    EXPECT_EQ(text("secc"), "1");
    advance(1000);
    EXPECT_FALSE(loupe.running());
    EXPECT_FALSE(shown("secc"));
    EXPECT_EQ(loupe.the_bitmap->parent(), nullptr);
    EXPECT_FALSE(stage.hasListener(rt::EventType::EnterFrame, "onFramezzz"));
}

TEST_F(CatSearchFixture, LeavingDuringALoupeEndsIt) {
    hc::writeNumber(store(), hc::SharedKey::nal, 5);
    play();
    tap("men");
    tap("mep/lupa");
    ASSERT_TRUE(cs().loupe().running());
    // The menu can be opened while the loupe runs, and mep/nazz leads from it to the main menu.
    // Leaving must stop the countdown and the frame listener at once, before any more time passes.
    tap("men");
    tap("mep/nazz");
    rt::Stage& stage = headless->runtime().stage();
    EXPECT_EQ(mc->currentScreen(), hc::ScreenId::Menu);
    EXPECT_FALSE(cs().loupe().running());
    EXPECT_FALSE(stage.hasListener(rt::EventType::EnterFrame, "onFramezzz"));
    EXPECT_FALSE(cs().loupe().fl_CountDownTimerInstance777->running());
    advance(8000);  // a countdown that went on would reach objects of a screen now gone

    enter();
    // Coming back must find the loupe at rest with its count at 7 again, not at the value it had
    // on leaving.
    EXPECT_FALSE(cs().loupe().running());
    EXPECT_EQ(cs().loupe().inc, 7);
    EXPECT_FALSE(cs().loupe().fl_CountDownTimerInstance777->running());
    EXPECT_FALSE(shown("secc"));
}

TEST_F(CatSearchFixture, BothCommunityLinksOpenTheShortAddress) {
    play();
    tap("pa");
    // Throws away the calls logged so far, so that the count below covers only the two links.
    calls();
    tap("paus/si");
    tap("men");  // hidden by the pause: no menu
    EXPECT_FALSE(shown("mep"));
    tap("pl");
    tap("men");
    tap("mep/so");
    const std::string open = "browser open " + mc->settings().communityShortUrl;
    // One opening comes from the pause panel and one from the hint menu, which stays open
    // afterwards.
    EXPECT_EQ(count(calls(), open), 2);
    EXPECT_TRUE(shown("mep"));
}
