/*
 * Checks how bitmaps and rectangles are drawn onto a target: blending, placement by matrix,
 * clipping and edge coverage. Much of it works by agreement: the same picture is drawn through
 * drawBitmap, drawBitmapSampled or fillRect, and the results are compared with each other or with
 * a hand-worked pixel. The parameterised suites take a named table row, build a fresh target for
 * each drawing and inspect its pixels afterwards. Colours are straight, not premultiplied, so
 * expected values keep the full colour at partial alpha.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/gfx/Raster.h"

using rt::Bitmap;
using rt::ClipRect;
using rt::Color;
using rt::Matrix;

namespace {

::testing::AssertionResult near(Color got, Color want, int tol) {
    // The channels widen to int, so a difference can go negative instead of wrapping round as a
    // byte would.
    auto off = [&](int a, int b) { return std::abs(a - b) > tol; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
        return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                             << int(got.a) << ") want (" << int(want.r) << "," << int(want.g) << ","
                                             << int(want.b) << "," << int(want.a) << ")";
    return ::testing::AssertionSuccess();
}

bool samePixels(const Bitmap& x, const Bitmap& y) {
    // Exact to the byte, including the colour stored under clear pixels. Sizes come first because
    // std::equal takes the length from x alone.
    return x.width() == y.width() && x.height() == y.height() &&
           std::equal(x.data(), x.data() + size_t(x.stride()) * x.height(), y.data());
}

// Every kind of alpha a sprite has: opaque, clear (with a colour of its own), partial.
Bitmap mixedSprite(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The step of 3 shares no factor with 7, so any seven neighbours in a row meet all
            // seven entries: row 0 begins 255, 255, 200, 128, 255, 0, 40. Runs of equal kind are
            // therefore short and change often.
            const uint8_t alphas[] = {255, 0, 128, 255, 40, 255, 200};
            b.setPixel(x, y, Color{uint8_t(x * 37 + y), uint8_t(y * 53), uint8_t(x * y * 7), alphas[(x * 3 + y) % 7]});
        }
    return b;
}

// A target with opaque rows (the stage) and see-through rows (an offscreen layer).
Bitmap mixedTarget(int w, int h) {
    Bitmap b(w, h);
    // Rows 2, 5, 8 and so on get alpha 90, the others 255, so one drawing meets both kinds of
    // target.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, Color{uint8_t(x * 11), uint8_t(90 + y), uint8_t(200 - x), uint8_t(y % 3 == 2 ? 90 : 255)});
    return b;
}

}  // namespace

// ---- compositing --------------------------------------------------------------------

struct OverCase {
    const char* name;
    Color dst, src;
    // Multiplies the source's own alpha; the table also feeds it values above 1, zero and NaN.
    double alpha;
    Color want;
};
// ctest lists each case by this, not by its bytes.
void PrintTo(const OverCase& c, std::ostream* os) { *os << c.name; }

class GfxCompositing : public ::testing::TestWithParam<OverCase> {};

// The same pixel rule whichever routine draws it.
TEST_P(GfxCompositing, SourceOverOnStraightAlpha) {
    const OverCase& c = GetParam();
    Bitmap src(1, 1, c.src);
    // Each routine gets its own copy of the target, since drawing blends into what is already
    // there.
    Bitmap viaFast(1, 1, c.dst), viaSampled(1, 1, c.dst), viaFill(1, 1, c.dst);
    rt::drawBitmap(viaFast, src, Matrix{}, c.alpha);
    rt::drawBitmapSampled(viaSampled, src, Matrix{}, c.alpha);
    rt::fillRect(viaFill, 1, 1, Matrix{}, c.src, c.alpha);
    // A tolerance of 1 allows the routines to round differently, as with 127.5 for half of 255.
    EXPECT_TRUE(near(viaFast.pixel(0, 0), c.want, 1)) << "fast path";
    EXPECT_TRUE(near(viaSampled.pixel(0, 0), c.want, 1)) << "resampled";
    EXPECT_TRUE(near(viaFill.pixel(0, 0), c.want, 1)) << "fillRect";
}

// HalfOverHalf worked through: the target keeps 127/255 of its 128 alpha, about 64, so the result
// has alpha 128 + 64 = 192. Red is 255 * 128 / 192 = 170 and blue is the remaining 85. Colour is
// divided by the resulting alpha, which is why a half-clear source over a clear target keeps its
// colour unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, GfxCompositing,
    ::testing::Values(
        OverCase{"OpaqueOverOpaque", {200, 200, 200, 255}, {10, 20, 30, 255}, 1.0, {10, 20, 30, 255}},
        OverCase{"OpaqueOverClear", {9, 9, 9, 0}, {10, 20, 30, 255}, 1.0, {10, 20, 30, 255}},
        OverCase{"HalfOverClearKeepsColour", {0, 0, 0, 0}, {200, 100, 50, 128}, 1.0, {200, 100, 50, 128}},
        OverCase{"HalfOverOpaque", {0, 0, 255, 255}, {255, 0, 0, 128}, 1.0, {128, 0, 127, 255}},
        OverCase{"HalfOverHalf", {0, 0, 255, 128}, {255, 0, 0, 128}, 1.0, {170, 0, 85, 192}},
        OverCase{"AlphaParamHalvesOpaque", {255, 255, 255, 255}, {0, 0, 0, 255}, 0.5, {127, 127, 127, 255}},
        OverCase{"AlphaParamOnClearTarget", {0, 0, 0, 0}, {40, 80, 120, 255}, 0.5, {40, 80, 120, 128}},
        OverCase{"AlphaParamTimesSourceAlpha", {0, 0, 0, 0}, {40, 80, 120, 128}, 0.5, {40, 80, 120, 64}},
        OverCase{"AlphaParamAboveOneIsOpaque", {255, 255, 255, 255}, {0, 0, 0, 255}, 3.0, {0, 0, 0, 255}},
        OverCase{"AlphaParamZeroDrawsNothing", {1, 2, 3, 4}, {0, 0, 0, 255}, 0.0, {1, 2, 3, 4}},
        OverCase{"AlphaParamNaNDrawsNothing", {1, 2, 3, 4}, {0, 0, 0, 255},
                 std::numeric_limits<double>::quiet_NaN(), {1, 2, 3, 4}},
        OverCase{"ClearSourceLeavesGrey", {128, 128, 128, 0}, {255, 0, 0, 0}, 1.0, {128, 128, 128, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the translation fast path --------------------------------------------------------

struct TranslateCase {
    const char* name;
    int tx, ty;
    double alpha;
    // Whether the test passes its fixed clip rectangle or a null pointer, which leaves the drawing
    // unclipped.
    bool clipped;
};
void PrintTo(const TranslateCase& c, std::ostream* os) { *os << c.name; }

class GfxFastPath : public ::testing::TestWithParam<TranslateCase> {};

TEST_P(GfxFastPath, EqualsResampledPath) {
    const TranslateCase& c = GetParam();
    const Bitmap sprite = mixedSprite(37, 21);  // odd sizes exercise every run tail
    Bitmap fast = mixedTarget(64, 40), sampled = mixedTarget(64, 40);
    // Half-open, left, top, right, bottom: columns 5 to 49 and rows 3 to 32. The row at (1, 1) is
    // cut by it on the left and top, the one at (20, 15) on the right and bottom.
    const ClipRect clip{5, 3, 50, 33};
    const Matrix m = Matrix::translate(c.tx, c.ty);
    rt::drawBitmap(fast, sprite, m, c.alpha, c.clipped ? &clip : nullptr);
    rt::drawBitmapSampled(sampled, sprite, m, c.alpha, c.clipped ? &clip : nullptr);
    // No tolerance here: for whole-pixel moves the two routines must round identically, or a
    // sprite would change shade when it switches between them.
    EXPECT_TRUE(samePixels(fast, sampled));
    // Two untouched targets would also be equal, so this proves that the drawing took place.
    EXPECT_FALSE(samePixels(fast, mixedTarget(64, 40))) << "nothing was drawn";
}

// The sprite is 37 x 21 on a 64 x 40 target. At (-9, -6) its first 9 columns and 6 rows fall
// outside; at (40, 30) it would reach column 76 and row 50, so the far edges are cut.
INSTANTIATE_TEST_SUITE_P(Table, GfxFastPath,
                         ::testing::Values(TranslateCase{"Inside", 3, 4, 1.0, false},
                                           TranslateCase{"InsideHalfAlpha", 3, 4, 0.5, false},
                                           TranslateCase{"OffTopLeft", -9, -6, 1.0, false},
                                           TranslateCase{"OffBottomRight", 40, 30, 0.7, false},
                                           TranslateCase{"Clipped", 1, 1, 1.0, true},
                                           TranslateCase{"ClippedHalfAlpha", 20, 15, 0.5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GfxFastPath, OpaqueCopyMatchesSourceExactly) {
    Bitmap src(960, 540);
    for (int y = 0; y < 540; y += 7)
        for (int x = 0; x < 960; x += 5) src.setPixel(x, y, Color{uint8_t(x), uint8_t(y), 3, 255});
    src.fill(Color{1, 2, 3, 255});
    // White differs from the source in every colour channel, so a pixel left uncopied fails the
    // comparison.
    Bitmap stage(960, 540, Color{255, 255, 255, 255});
    rt::drawBitmap(stage, src, Matrix{}, 1.0);
    EXPECT_TRUE(samePixels(stage, src));
}

// ---- general matrices -------------------------------------------------------------------

struct TurnCase {
    const char* name;
    Matrix m;
    int wantX, wantY;  // where source pixel (3, 0) of a 4x2 sprite lands
};
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class GfxTransform : public ::testing::TestWithParam<TurnCase> {};

TEST_P(GfxTransform, MovesMarkedPixel) {
    const TurnCase& c = GetParam();
    Bitmap sprite(4, 2, Color{0, 0, 255, 255});
    sprite.setPixel(3, 0, Color{255, 0, 0, 255});
    Bitmap dst(8, 8, Color{0, 0, 0, 0});
    rt::drawBitmap(dst, sprite, c.m, 1.0);
    // The 4 x 2 sprite has one red and seven blue pixels. Finding exactly those counts shows that
    // none was lost, doubled or blended at an edge, since a blended colour matches neither.
    int red = 0, blue = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const Color p = dst.pixel(x, y);
            red += p == Color{255, 0, 0, 255};
            blue += p == Color{0, 0, 255, 255};
        }
    EXPECT_EQ(dst.pixel(c.wantX, c.wantY), (Color{255, 0, 0, 255}));
    EXPECT_EQ(red, 1);
    EXPECT_EQ(blue, 7);
}

// Positions follow the pixel's centre, (3.5, 0.5). Rotate90 sends (x, y) to (-y, x), giving (-0.5,
// 3.5), and the shift by 2 makes it (1.5, 3.5), inside pixel (1, 3). The shift is needed because
// turning about the origin moves the sprite to negative coordinates. MirrorYThenShift gives (3.5,
// -0.5), then (6.5, 4.5), which is pixel (6, 4).
INSTANTIATE_TEST_SUITE_P(
    Table, GfxTransform,
    ::testing::Values(
        // Clockwise on screen: the top-right pixel ends bottom-right of the 2x4 result.
        TurnCase{"Rotate90", Matrix::translate(2, 0) * Matrix::rotateDegrees(90), 1, 3},
        TurnCase{"RotateMinus90", Matrix::translate(0, 4) * Matrix::rotateDegrees(-90), 0, 0},
        TurnCase{"Rotate180", Matrix::translate(4, 2) * Matrix::rotateDegrees(180), 0, 1},
        TurnCase{"MirrorX", Matrix::translate(4, 0) * Matrix::scale(-1, 1), 0, 0},
        TurnCase{"MirrorYThenShift", Matrix::translate(3, 5) * Matrix::scale(1, -1), 6, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GfxTransform, MatrixComposesRightToLeftAndInverts) {
    const Matrix m = Matrix::translate(10, 0) * Matrix::scale(2, 3);  // scale first
    // Scaling gives (2, 3) and the move then gives (12, 3). The other order would move first and
    // give (22, 3).
    const rt::Point p = m.apply({1, 1});
    EXPECT_DOUBLE_EQ(p.x, 12);
    EXPECT_DOUBLE_EQ(p.y, 3);
    const Matrix turned = Matrix::translate(5, -2) * Matrix::rotateDegrees(30) * Matrix::scale(-1.5, 0.5);
    // Turn, mirror and uneven scale together, so each part of the inverse matters; the small
    // tolerance covers rounding in the sine and cosine.
    const rt::Point back = turned.inverted().apply(turned.apply({7, -3}));
    EXPECT_NEAR(back.x, 7, 1e-9);
    EXPECT_NEAR(back.y, -3, 1e-9);
}

TEST(GfxTransform, ScaledUpSpriteIsSmoothAndStaysInItsBox) {
    // A 2x1 black|white sprite scaled by 8 becomes a 16x8 ramp: dark left, light right.
    Bitmap sprite(2, 1);
    sprite.setPixel(0, 0, Color{0, 0, 0, 255});
    sprite.setPixel(1, 0, Color{255, 255, 255, 255});
    Bitmap dst(20, 10, Color{0, 0, 0, 0});
    rt::drawBitmap(dst, sprite, Matrix::scale(8, 8), 1.0);
    // The two source centres land at x = 4 and x = 12, and the ramp lies between them. Pixels 1
    // and 14 are outside that span, so they show pure black and white.
    EXPECT_EQ(dst.pixel(1, 4).r, 0);
    EXPECT_EQ(dst.pixel(14, 4).r, 255);
    // Centre 8.5 maps back to 1.0625 in the source, so a linear blend gives about 143. The wide
    // bounds reject a hard step without fixing the exact filter.
    EXPECT_GT(dst.pixel(8, 4).r, 60);
    EXPECT_LT(dst.pixel(8, 4).r, 200);
    EXPECT_LT(dst.pixel(7, 4).r, dst.pixel(9, 4).r);
    // Scaled by 8, the sprite ends at column 16 and row 8, both exclusive, so these two samples
    // must remain clear.
    EXPECT_EQ(dst.pixel(8, 8).a, 0);
    EXPECT_EQ(dst.pixel(17, 4).a, 0);
}

TEST(GfxTransform, RotatedSpriteKeepsItsColourAtTheEdgeNotBlack) {
    // Clear pixels around the sprite carry no weight: the edge fades in alpha only.
    Bitmap sprite(10, 10, Color{255, 255, 255, 255});
    Bitmap dst(30, 30, Color{0, 0, 0, 0});
    // Read from the right: the sprite's centre (5, 5) goes to the origin, is turned there, then
    // placed at (15, 15), the pixel tested last.
    rt::drawBitmap(dst, sprite, Matrix::translate(15, 15) * Matrix::rotateDegrees(33) * Matrix::translate(-5, -5), 1.0);
    int partial = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const Color p = dst.pixel(x, y);
            if (p.a > 0 && p.a < 255) {
                ++partial;
                // The clear target and surroundings are black, so red below 255 would mean that
                // their colour had leaked into the edge.
                EXPECT_EQ(p.r, 255) << x << "," << y;
            }
        }
    // Without enough partly clear pixels the colour check in the loop would pass with nothing to
    // test.
    EXPECT_GT(partial, 10);
    EXPECT_EQ(dst.pixel(15, 15), (Color{255, 255, 255, 255}));
}

TEST(GfxTransform, DegenerateMatricesDrawNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The first two have a zero determinant (1 * 4 - 2 * 2 in the second) and so no inverse. The
    // third holds NaN, and the last two move the sprite far beyond what a 32-bit int can hold.
    const Matrix cases[] = {Matrix::scale(0, 1), Matrix{1, 2, 2, 4, 0, 0}, Matrix{nan, 0, 0, 1, 0, 0},
                            Matrix::translate(1e300, 0), Matrix::translate(-1e12, -1e12)};
    const Bitmap sprite(5, 5, Color{255, 0, 0, 255});
    for (const Matrix& m : cases) {
        Bitmap dst(8, 8, Color{0, 0, 0, 0});
        rt::drawBitmap(dst, sprite, m, 1.0);
        // Drawn on the same target as the bitmap, so one comparison covers both routines.
        rt::fillRect(dst, 5, 5, m, Color{255, 0, 0, 255}, 1.0);
        EXPECT_TRUE(samePixels(dst, Bitmap(8, 8, Color{0, 0, 0, 0})));
    }
}

// ---- clipping and rectangles ------------------------------------------------------------

TEST(GfxClip, OnlyTheClipRectChanges) {
    const ClipRect clip{2, 1, 5, 3};
    const Bitmap sprite(8, 6, Color{255, 0, 0, 255});
    // No longer a plain translation, yet over 8 pixels the turn shifts things by only about
    // 0.00014 of a pixel, so full red is still expected inside the clip.
    const Matrix nearlyStill = Matrix::rotateDegrees(0.001);
    for (int way = 0; way < 3; ++way) {
        Bitmap dst(8, 6, Color{0, 0, 0, 255});
        if (way == 0) rt::drawBitmap(dst, sprite, Matrix{}, 1.0, &clip);
        if (way == 1) rt::drawBitmap(dst, sprite, nearlyStill, 1.0, &clip);
        if (way == 2) rt::fillRect(dst, 8, 6, Matrix{}, Color{255, 0, 0, 255}, 1.0, &clip);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                // The right and bottom bounds are exclusive: columns 2 to 4 and rows 1 to 2
                // change, six pixels in all.
                const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
                EXPECT_EQ(dst.pixel(x, y).r, inside ? 255 : 0) << "way " << way << " at " << x << "," << y;
            }
    }
}

TEST(GfxClip, ClipOutsideTheTargetIsHarmless) {
    // One clip larger than the target, one with its corners reversed, one wholly beyond the
    // target. Only the first leaves anything to draw, and it must be cut to the target's bounds.
    const ClipRect clips[] = {{-100, -100, 1000, 1000}, {6, 6, 2, 2}, {50, 50, 60, 60}};
    Bitmap dst(8, 6, Color{0, 0, 0, 255});
    for (const ClipRect& c : clips) rt::drawBitmap(dst, Bitmap(4, 4, Color{9, 9, 9, 255}), Matrix{}, 1.0, &c);
    EXPECT_EQ(dst.pixel(0, 0).r, 9);
    // Outside the 4 x 4 sprite, so it keeps the target's black.
    EXPECT_EQ(dst.pixel(4, 4).r, 0);
}

TEST(GfxFillRect, EdgesCoverByArea) {
    Bitmap dst(6, 3, Color{255, 255, 255, 255});
    // The rectangle covers x from 1 to 3.5 and y from 1 to 2. Columns 1 and 2 are fully black,
    // column 3 is half covered and becomes about 127.5, and rows 0 and 2 are untouched.
    rt::fillRect(dst, 2.5, 1, Matrix::translate(1, 1), Color{0, 0, 0, 255}, 1.0);
    EXPECT_EQ(dst.pixel(0, 1).r, 255);
    EXPECT_EQ(dst.pixel(1, 1).r, 0);
    EXPECT_EQ(dst.pixel(2, 1).r, 0);
    EXPECT_NEAR(dst.pixel(3, 1).r, 128, 1);
    EXPECT_EQ(dst.pixel(4, 1).r, 255);
    EXPECT_EQ(dst.pixel(1, 0).r, 255);
    EXPECT_EQ(dst.pixel(1, 2).r, 255);
}

TEST(GfxFillRect, QuarterTurnCoversTheSamePixelsAsTheUpright) {
    // A 3x2 rectangle turned clockwise by 90 degrees and moved right by 2 covers [0,2)x[0,3).
    Bitmap turned(5, 5, Color{0, 0, 0, 0});
    rt::fillRect(turned, 3, 2, Matrix::translate(2, 0) * Matrix::rotateDegrees(90), Color{0, 255, 0, 255}, 1.0);
    Bitmap upright(5, 5, Color{0, 0, 0, 0});
    rt::fillRect(upright, 2, 3, Matrix{}, Color{0, 255, 0, 255}, 1.0);
    // Exact equality leaves no room for faint coverage along the turned edges, such as a cosine of
    // 90 degrees that is not quite zero could cause.
    EXPECT_TRUE(samePixels(turned, upright));
    // Shows that the rectangle was painted, since two empty targets would match as well.
    EXPECT_EQ(upright.pixel(1, 2), (Color{0, 255, 0, 255}));
    EXPECT_EQ(upright.pixel(2, 2).a, 0);
}

TEST(GfxBitmap, ClearPixelsKeepTheirColour) {
    // The lens map is grey 128 at alpha 0: its colour is what the filter reads.
    Bitmap map(3, 3, Color{128, 128, 128, 0});
    // Drawing a fully clear source must leave the target's bytes alone; blending and then clearing
    // the colour at alpha 0 would wipe out the grey.
    rt::drawBitmap(map, Bitmap(3, 3, Color{0, 0, 0, 0}), Matrix{}, 1.0);
    EXPECT_EQ(map.pixel(1, 1), (Color{128, 128, 128, 0}));
    // Four bytes a pixel, three pixels a row: pixel (1, 1) is number 1 * 3 + 1 = 4, so its first
    // channel is byte 16.
    EXPECT_EQ(map.data()[4 * 4], 128);
    // Reading outside the bitmap gives clear black instead of touching memory beyond it.
    EXPECT_EQ(map.pixel(-1, 0), (Color{0, 0, 0, 0}));
    EXPECT_TRUE(Bitmap(-5, 3).empty());
    // One column of 2^30 rows would take 2^32 bytes, more than a 32-bit size can count; such a
    // request yields an empty bitmap, as a negative width does.
    EXPECT_TRUE(Bitmap(1, 1 << 30).empty());
}
