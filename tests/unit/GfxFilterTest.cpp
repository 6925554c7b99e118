#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "runtime/gfx/DisplacementMapFilter.h"

using rt::Bitmap;
using rt::Channel;
using rt::Color;
using rt::DisplacementMapFilter;

namespace {

constexpr Color kBlack{0, 0, 0, 255};

// Every pixel distinct, so a pixel read from the wrong place shows.
Bitmap snapshot(int w = 60, int h = 40) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.setPixel(x, y, Color{uint8_t(x * 4), uint8_t(y * 6), 77, uint8_t(100 + x)});
    return b;
}

std::shared_ptr<Bitmap> constantMap(int w, int h, Color c) { return std::make_shared<Bitmap>(w, h, c); }

DisplacementMapFilter filterFor(std::shared_ptr<Bitmap> map, double px, double py) {
    DisplacementMapFilter f;  // the loupe's settings are the defaults: red, green, 50, 50, opaque black
    f.map = std::move(map);
    f.mapPoint = rt::Point{px, py};
    return f;
}

// The rule written out pixel by pixel over the whole source, nothing clipped first.
Bitmap expected(const Bitmap& src, const DisplacementMapFilter& f) {
    Bitmap out = src;
    const int ox = int(std::floor(f.mapPoint.x)), oy = int(std::floor(f.mapPoint.y));
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            const int mx = x - ox, my = y - oy;
            if (mx < 0 || my < 0 || mx >= f.map->width() || my >= f.map->height()) continue;
            const uint8_t* m = f.map->data() + (size_t(my) * f.map->width() + mx) * 4;
            const int cx = m[int(f.componentX)], cy = m[int(f.componentY)];
            const int sx = int(std::floor(x + (cx - 128) * f.scaleX / 256.0));
            const int sy = int(std::floor(y + (cy - 128) * f.scaleY / 256.0));
            const bool inside = sx >= 0 && sy >= 0 && sx < src.width() && sy < src.height();
            out.setPixel(x, y, inside ? src.pixel(sx, sy) : f.substitute);
        }
    return out;
}

::testing::AssertionResult samePixels(const Bitmap& got, const Bitmap& want) {
    if (got.width() != want.width() || got.height() != want.height())
        return ::testing::AssertionFailure() << "size " << got.width() << "x" << got.height();
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (!(got.pixel(x, y) == want.pixel(x, y)))
                return ::testing::AssertionFailure() << "first difference at " << x << "," << y;
    return ::testing::AssertionSuccess();
}

// The alpha runs of a picture against its pixels: every pixel that is not clear lies
// in a run, none that is clear does, an opaque run and the opaque body hold only
// opaque pixels, and "all opaque" is said exactly when it holds.
::testing::AssertionResult spansTellTruly(const Bitmap& b) {
    const rt::AlphaSpans& s = b.alphaSpans();
    bool allOpaque = true;
    for (int y = 0; y < b.height(); ++y) {
        int x = 0;
        for (uint32_t k = s.rowBegin(y); k < s.rowEnd(y); ++k) {
            const rt::AlphaSpans::Run r = s.run(k);
            if (r.x0 < x || r.x0 >= r.x1) return ::testing::AssertionFailure() << "runs out of order in row " << y;
            for (; x < r.x0; ++x)
                if (b.pixel(x, y).a != 0) return ::testing::AssertionFailure() << "not clear, in no run: " << x << "," << y;
            for (; x < r.x1; ++x)
                if (b.pixel(x, y).a == 0 || (r.kind == rt::AlphaSpans::Opaque && b.pixel(x, y).a != 255))
                    return ::testing::AssertionFailure() << "run says wrong at " << x << "," << y;
        }
        for (; x < b.width(); ++x)
            if (b.pixel(x, y).a != 0) return ::testing::AssertionFailure() << "not clear, in no run: " << x << "," << y;
        for (x = 0; x < b.width(); ++x) allOpaque = allOpaque && b.pixel(x, y).a == 255;
    }
    for (int y = s.opaqueY0; y < s.opaqueY1; ++y)
        for (int x = s.opaqueX0; x < s.opaqueX1; ++x)
            if (b.pixel(x, y).a != 255) return ::testing::AssertionFailure() << "opaque body not opaque at " << x << "," << y;
    if (s.allOpaque != allOpaque) return ::testing::AssertionFailure() << "all opaque: " << s.allOpaque;
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(GfxDisplacement, NeutralMapLeavesSourceUnchanged) {
    // The lens map as the loupe makes it: grey 128 at alpha 0.
    const Bitmap src = snapshot();
    Bitmap out;
    filterFor(constantMap(20, 20, Color{128, 128, 128, 0}), 10, 5).apply(src, out);
    EXPECT_TRUE(samePixels(out, src));
}

TEST(GfxDisplacement, FullRedShiftsLeftwardReadsBy24Pixels) {
    // floor(127 * 50 / 256) = 24: the pixel shown at x is the source's x + 24.
    const Bitmap src = snapshot();
    Bitmap out;
    filterFor(constantMap(20, 10, Color{255, 128, 128, 255}), 5, 3).apply(src, out);
    for (int y = 3; y < 13; ++y)
        for (int x = 5; x < 25; ++x) ASSERT_EQ(out.pixel(x, y), src.pixel(x + 24, y)) << x << "," << y;
    EXPECT_EQ(out.pixel(4, 3), src.pixel(4, 3));
    EXPECT_EQ(out.pixel(25, 3), src.pixel(25, 3));
    EXPECT_EQ(out.pixel(5, 13), src.pixel(5, 13));
}

TEST(GfxDisplacement, ZeroGreenReadsFrom25PixelsUp) {
    // floor(-128 * 50 / 256) = -25; rows under 25 would read above the source.
    const Bitmap src = snapshot();
    Bitmap out;
    filterFor(constantMap(10, 40, Color{128, 0, 128, 255}), 0, 0).apply(src, out);
    EXPECT_EQ(out.pixel(3, 30), src.pixel(3, 5));
    EXPECT_EQ(out.pixel(3, 25), src.pixel(3, 0));
    EXPECT_EQ(out.pixel(3, 24), kBlack);
    EXPECT_EQ(out.pixel(3, 0), kBlack);
}

TEST(GfxDisplacement, OutsideTheSourceIsOpaqueBlack) {
    // Columns 35..54 read 24 to the right: only column 35 still lands inside (on 59).
    const Bitmap src = snapshot();
    Bitmap out;
    filterFor(constantMap(20, 20, Color{255, 128, 0, 0}), 35, 10).apply(src, out);
    EXPECT_EQ(out.pixel(35, 15), src.pixel(59, 15));
    EXPECT_EQ(out.pixel(36, 15), kBlack);
    EXPECT_EQ(out.pixel(54, 29), kBlack);
    EXPECT_EQ(out.pixel(55, 15), src.pixel(55, 15));
    EXPECT_EQ(out.pixel(40, 30), src.pixel(40, 30));
}

struct PlacementCase {
    const char* name;
    double px, py;
    int sourceW = 60, sourceH = 40;
};
// ctest lists each case by this, not by its bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class GfxDisplacementPlacement : public ::testing::TestWithParam<PlacementCase> {};

// A map whose offsets change across it, in every placement against the source.
TEST_P(GfxDisplacementPlacement, FollowsTheRuleEverywhere) {
    const PlacementCase& c = GetParam();
    auto map = std::make_shared<Bitmap>(30, 25);
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 30; ++x) map->setPixel(x, y, Color{uint8_t(x * 8 + 10), uint8_t(255 - y * 10), 9, uint8_t(y)});
    const Bitmap src = snapshot(c.sourceW, c.sourceH);
    const DisplacementMapFilter f = filterFor(map, c.px, c.py);
    Bitmap out(3, 3, Color{1, 1, 1, 1});  // stale contents and size must not survive
    f.apply(src, out);
    EXPECT_TRUE(samePixels(out, expected(src, f)));
}

INSTANTIATE_TEST_SUITE_P(Table, GfxDisplacementPlacement,
                         ::testing::Values(PlacementCase{"Inside", 12, 7}, PlacementCase{"OffTopLeft", -11, -6},
                                           PlacementCase{"OffBottomRight", 45, 30},
                                           PlacementCase{"WiderThanSourceRow", -5, 20},
                                           PlacementCase{"Fractional", 3.7, -2.2},
                                           PlacementCase{"FullyOff", -100, 500},
                                           // No offset can leave the source from here.
                                           PlacementCase{"FarFromTheEdges", 40, 35, 120, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GfxDisplacement, OtherChannelsScalesAndSubstitute) {
    auto map = std::make_shared<Bitmap>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) map->setPixel(x, y, Color{0, 0, uint8_t(x * 16), uint8_t(y * 16)});
    DisplacementMapFilter f = filterFor(map, 20, 10);
    f.componentX = Channel::Blue;
    f.componentY = Channel::Alpha;
    f.scaleX = -70;
    f.scaleY = 33.5;
    f.substitute = Color{200, 10, 10, 128};
    const Bitmap src = snapshot();
    Bitmap out;
    f.apply(src, out);
    EXPECT_TRUE(samePixels(out, expected(src, f)));
}

TEST(GfxDisplacement, ApplyInPlaceReadsTheOriginal) {
    const Bitmap src = snapshot();
    Bitmap inPlace = src, separate;
    const DisplacementMapFilter f = filterFor(constantMap(30, 30, Color{0, 255, 128, 255}), 15, 5);
    f.apply(inPlace, inPlace);
    f.apply(src, separate);
    EXPECT_TRUE(samePixels(inPlace, separate));
    EXPECT_FALSE(samePixels(separate, src));
}

TEST(GfxDisplacement, NoMapAndAbsurdScalesAreHarmless) {
    const Bitmap src = snapshot();
    Bitmap out;
    DisplacementMapFilter none;
    none.apply(src, out);
    EXPECT_TRUE(samePixels(out, src));

    DisplacementMapFilter wild = filterFor(constantMap(10, 10, Color{255, 0, 128, 255}), 0, 0);
    wild.scaleX = 1e300;
    wild.scaleY = std::nan("");
    wild.apply(src, out);
    EXPECT_EQ(out.pixel(5, 5), kBlack);  // far beyond the source in x
    EXPECT_EQ(out.pixel(15, 5), src.pixel(15, 5));
}

// A result kept from call to call (the loupe's, each frame) must stay what a fresh
// apply gives, as the map moves, leaves the source, the source changes or the
// result is written to by someone else; and what it says it rewrote must hold
// every pixel that changed, and its alpha runs, worked out again only there, must
// still tell its pixels truly.
TEST(GfxDisplacement, AKeptResultEqualsAFreshOneAsTheMapMoves) {
    Bitmap src = snapshot();
    // Opaque, clear and part-clear columns, so the lens moves pixels of each kind into the others.
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < 30; ++x) {
            Color c = src.pixel(x, y);
            c.a = x < 18 ? 255 : 0;
            src.setPixel(x, y, c);
        }
    auto map = constantMap(12, 10, Color{255, 0, 128, 255});
    DisplacementMapFilter f = filterFor(map, 0, 0);
    Bitmap kept;
    DisplacementMapFilter::Kept memory;
    const struct {
        double x, y;
        bool touchSource, touchResult;
    } steps[] = {{5, 5, false, false},    {5, 5, false, false},   {20.7, 3, false, false}, {-6, -4, false, false},
                 {55, 35, false, false},  {100, 100, false, false}, {30, 12, true, false},  {30, 12, false, true},
                 {31, 13, false, false}};
    for (const auto& step : steps) {
        if (step.touchSource) src.setPixel(31, 13, Color{1, 2, 3, 4});
        if (step.touchResult) kept.setPixel(32, 14, Color{9, 9, 9, 9});
        f.mapPoint = rt::Point{step.x, step.y};
        const Bitmap last = kept;
        const DisplacementMapFilter::Rewritten wrote = f.applyKept(src, kept, memory);
        if (wrote.kind != DisplacementMapFilter::Rewritten::Whole) {
            const auto inside = [](const rt::ClipRect& r, int x, int y) { return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1; };
            for (int y = 0; y < src.height(); ++y)
                for (int x = 0; x < src.width(); ++x)
                    if (!(kept.pixel(x, y) == last.pixel(x, y)))
                        ASSERT_TRUE(wrote.kind == DisplacementMapFilter::Rewritten::Areas &&
                                    (inside(wrote.before, x, y) || inside(wrote.now, x, y)))
                            << "map at " << step.x << "," << step.y << " changed " << x << "," << y << " unsaid";
        }
        Bitmap fresh;
        f.apply(src, fresh);
        ASSERT_EQ(kept.width(), fresh.width());
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < src.width(); ++x)
                ASSERT_EQ(kept.pixel(x, y), fresh.pixel(x, y)) << "map at " << step.x << "," << step.y << " pixel " << x
                                                               << "," << y;
        ASSERT_TRUE(spansTellTruly(kept)) << "map at " << step.x << "," << step.y;
        ASSERT_TRUE(spansTellTruly(fresh)) << "map at " << step.x << "," << step.y;
    }
    // Nothing moved: the kept result is not written, so frames see it unchanged.
    const uint64_t id = kept.contentId();
    EXPECT_EQ(f.applyKept(src, kept, memory).kind, DisplacementMapFilter::Rewritten::Nothing);
    EXPECT_EQ(kept.contentId(), id);
}
