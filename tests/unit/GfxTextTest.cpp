/*
 * Renders short strings through the one shared TextRenderer and judges the bitmaps by their size
 * and by which pixels hold ink. The expected sizes come from the renderer's own lineHeight and
 * textWidth, so they follow the font in use. Two helpers scan alpha: one finds the columns the
 * text spans, the other counts the solid pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/gfx/TextRenderer.h"

using rt::Bitmap;
using rt::TextAlign;
using rt::TextRenderer;
using rt::TextStyle;

namespace {

class GfxText : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so no test renders without a
        // font.
        if (!TextRenderer::instance().available()) GTEST_SKIP() << "no DejaVu font on this machine";
    }
    TextRenderer& text = TextRenderer::instance();
};

// Columns that hold any ink, as [first, last]; {-1, -1} when blank.
std::pair<int, int> inkColumns(const Bitmap& b) {
    // A negative first means no ink yet. It is set once, while last moves on with each inked
    // column; one inked pixel settles a column.
    int first = -1, last = -1;
    for (int x = 0; x < b.width(); ++x)
        for (int y = 0; y < b.height(); ++y)
            if (b.pixel(x, y).a > 0) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

int inkyPixels(const Bitmap& b) {
    int n = 0;
    // Only pixels more than half opaque count, each adding 1, so faint edges do not pass for drawn
    // glyphs.
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) n += b.pixel(x, y).a > 128;
    return n;
}

}  // namespace

TEST_F(GfxText, CyrillicRendersOneLineInTheTextColour) {
    TextStyle style;
    style.color = rt::Color{200, 30, 40, 255};
    auto bmp = text.render("Привет", style, 0);
    ASSERT_TRUE(bmp);
    EXPECT_GT(bmp->width(), 30);
    EXPECT_NEAR(bmp->height(), text.lineHeight(style.size), 1);
    EXPECT_GT(inkyPixels(*bmp), 40) << "glyphs missing: boxes or nothing drawn";
    const auto [first, last] = inkColumns(*bmp);
    for (int y = 0; y < bmp->height(); ++y) {
        const rt::Color p = bmp->pixel((first + last) / 2, y);
        if (p.a > 0) {
            EXPECT_EQ(p.r, 200);  // straight alpha: the colour stays whole at the edges
        }
    }
}

TEST_F(GfxText, LinesBreakAtNewlinesAndBetweenWordsToFit) {
    TextStyle style;
    const int lh = text.lineHeight(style.size);
    auto two = text.render("Кот\nCat", style, 0);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->height(), 2 * lh);

    const int word = text.textWidth("котики", style);
    // Five spare pixels are too few for a space and a second word, so three words give three
    // lines. The bitmap takes the full wrap width.
    auto wrapped = text.render("котики котики котики", style, word + 5);
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->height(), 3 * lh);
    EXPECT_EQ(wrapped->width(), word + 5);

    // A word that cannot fit any line is cut between letters, never left overflowing.
    auto cut = text.render("Достопримечательности", style, word);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->width(), word);
    // Twenty-one letters in the width of a six-letter word need at least two lines.
    EXPECT_GE(cut->height(), 2 * lh);
}

TEST_F(GfxText, LinesAlignWithinTheWrapWidth) {
    TextStyle style;
    const std::pair<TextAlign, const char*> aligns[] = {
        {TextAlign::Left, "left"}, {TextAlign::Center, "centre"}, {TextAlign::Right, "right"}};
    std::pair<int, int> ink[3];
    for (int i = 0; i < 3; ++i) {
        style.align = aligns[i].first;
        auto bmp = text.render("да", style, 300);
        ASSERT_TRUE(bmp);
        EXPECT_EQ(bmp->width(), 300) << aligns[i].second;
        ink[i] = inkColumns(*bmp);
    }
    // Within 300 columns the last index is 299: left ink starts in columns 0 to 4, centred ink has
    // its middle near 150, right ink ends in 295 to 299.
    EXPECT_LT(ink[0].first, 5);
    EXPECT_NEAR((ink[1].first + ink[1].second) / 2.0, 150, 5);
    EXPECT_GT(ink[2].second, 294);
}

TEST_F(GfxText, EmptyTextIsAnEmptyBitmap) {
    auto bmp = text.render("", TextStyle{}, 100);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->width(), 0);
    EXPECT_EQ(bmp->height(), 0);
}

TEST_F(GfxText, BrokenUtf8AndOddSizesDoNotCrash) {
    TextStyle style;
    style.size = -4;
    // The bytes after "ab" are a lead byte without its continuation, a byte UTF-8 never uses, and
    // a lead byte cut off by the end.
    EXPECT_TRUE(text.render(std::string("ab\xD0\xFF\xC3", 5), style, 0));
    style.size = 100000;
    style.bold = true;
    EXPECT_TRUE(text.render("x", style, 0));
}
