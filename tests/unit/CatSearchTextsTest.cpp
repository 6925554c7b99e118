// The cat search's pure pieces: the score, the result text, the lens picture
// and the table of the 54 hiding places.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "catsearch/CatSearchTexts.h"
#include "catsearch/HidingPlaces.h"
#include "catsearch/LensMap.h"

TEST(CatSearchScore, TwoPointsOffForEveryClickAndTick) {
    struct Case {
        int clicks, ticks, score;
    };
    for (const Case& c : {Case{70, 61, 19738}, Case{-1, 1, 20000}, Case{9000, 1000, 0}, Case{9000, 1001, -2},
                          Case{2000000000, 2000000000, std::numeric_limits<int>::min()}})
        EXPECT_EQ(hc::catSearchScore(c.clicks, c.ticks), c.score) << c.clicks << " clicks, " << c.ticks << " ticks";
}

TEST(CatSearchResultText, FourLinesInEachLanguage) {
    EXPECT_EQ(hc::catSearchResultText(hc::LanguageRussian, "60", "70", 19738),
              "Результат:+\n+Время 60\n+Кликов 70\n+Очков 19738");
    EXPECT_EQ(hc::catSearchResultText(hc::LanguageEnglish, "60", "70", 19738),
              "Result:+\n+Time 60\n+Clicks 70\n+Points 19738");
    // A negative score keeps its minus sign; the shown texts go in as they stand.
    EXPECT_EQ(hc::catSearchResultText(hc::LanguageEnglish, "9999", "5", -8),
              "Result:+\n+Time 9999\n+Clicks 5\n+Points -8");
}

TEST(CatSearchHidingPlaces, FlagNamesFollowThePlaceNumbers) {
    std::set<std::string> handlers;
    for (size_t i = 0; i < hc::HidingPlaces.size(); ++i) {
        const hc::HidingPlace& p = hc::HidingPlaces[i];
        EXPECT_EQ(p.place, int(i) + 1);
        // Place 1 has `yu`; place P has `yu` and P - 1, the index of its flag.
        EXPECT_EQ(std::string(p.flag), p.place == 1 ? std::string("yu") : "yu" + std::to_string(p.place - 1));
        EXPECT_TRUE(handlers.insert(p.handler).second) << p.handler << " twice";
    }
    EXPECT_STREQ(hc::HidingPlaces.front().handler, "fl_TapHandler1");
    EXPECT_STREQ(hc::HidingPlaces.back().handler, "fl_TapHandler331011203141354");
}

TEST(CatSearchLens, PullsTowardsItsCentreAndRestsAtItsCentreAndRim) {
    auto lens = hc::makeLensPicture();
    ASSERT_EQ(lens->width(), hc::LensSize);
    ASSERT_EQ(lens->height(), hc::LensSize);
    const int mid = hc::LensSize / 2;
    auto near128 = [](int v) { return v >= 124 && v <= 132; };
    EXPECT_TRUE(near128(lens->pixel(mid, mid).r) && near128(lens->pixel(mid, mid).g));
    for (auto [x, y] : {std::pair{0, 0}, std::pair{199, 0}, std::pair{0, 100}, std::pair{100, 199}}) {
        const rt::Color c = lens->pixel(x, y);
        EXPECT_TRUE(near128(c.r) && near128(c.g) && c.b == 128 && c.a == 255) << x << "," << y;
    }
    // Red falls left to right along the middle row, green top to bottom down the
    // middle column: each pixel takes the colour of one nearer the centre.
    EXPECT_GT(lens->pixel(60, mid).r, 146);
    EXPECT_LT(lens->pixel(140, mid).r, 110);
    EXPECT_GT(lens->pixel(mid, 60).g, 146);
    EXPECT_LT(lens->pixel(mid, 140).g, 110);
    for (int x = 70; x < 130; ++x) EXPECT_GE(lens->pixel(x, mid).r, lens->pixel(x + 1, mid).r) << x;
    // The pull never outgrows the distance, so the picture under the lens never
    // folds over: where each pixel of the middle row takes its colour from
    // only moves on along the row.
    double before = -1e9;
    for (int x = 0; x < hc::LensSize; ++x) {
        const double from = x + (lens->pixel(x, mid).r - 128) * 50.0 / 256;
        EXPECT_GE(from, before - 0.5) << x;
        before = from;
    }
}
