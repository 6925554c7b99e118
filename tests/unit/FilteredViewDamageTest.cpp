// A bitmap view whose filter is redone in part from frame to frame (a lens moving
// over a snapshot): the frame kept and drawn again only where it changed must equal
// a full redraw, and a lens that moves over a view that stays put must cost only
// where the lens was and where it is, however many times it moved in between.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/ClipRects.h"
#include "runtime/scene/PictureHistory.h"
#include "runtime/scene/Renderer.h"
#include "runtime/scene/Views.h"

namespace {

using hctest::areaOf;
using hctest::covers;

constexpr int kW = 320, kH = 200;
constexpr int kMap = 40;
constexpr rt::Color kBackground{10, 20, 30, 255};

struct Scene {
    rt::Renderer renderer{"."};
    rt::Node root{"root"};
    rt::BitmapView* view = nullptr;
    std::shared_ptr<rt::Bitmap> pixels = std::make_shared<rt::Bitmap>(200, 120);
    rt::DisplacementMapFilter filter;
    rt::Bitmap kept{kW, kH}, full{kW, kH}, shot{kW, kH};

    Scene() {
        // Every pixel distinct, so one taken from the wrong place shows.
        for (int y = 0; y < pixels->height(); ++y)
            for (int x = 0; x < pixels->width(); ++x)
                pixels->setPixel(x, y, rt::Color{uint8_t(x), uint8_t(y * 2), uint8_t(x + y), 255});
        auto v = std::make_unique<rt::BitmapView>("snapshot");
        v->setBitmap(pixels);
        v->setX(30);
        v->setY(20);
        view = v.get();
        root.addChild(std::move(v));
        filter.map = std::make_shared<rt::Bitmap>(kMap, kMap, rt::Color{255, 60, 128, 255});
        moveLens(10, 10);
    }
    void moveLens(double x, double y) {
        filter.mapPoint = rt::Point{x, y};
        view->setFilter(filter);
    }
};

// The view's pixels under the lens map at (x, y) over it, on the target, while the
// view lies unscaled at (30, 20).
rt::ClipRect lens(int x, int y) {
    return rt::intersect({30 + x, 20 + y, 30 + x + kMap, 20 + y + kMap}, {30, 20, 230, 140});
}

bool samePixels(const rt::Bitmap& a, const rt::Bitmap& b) {
    return std::equal(a.data(), a.data() + size_t(a.stride()) * a.height(), b.data());
}

enum class Redraw {
    Lenses,     // the lens areas listed, and little more
    Part,       // a small part of the view
    WholeView,  // all of it
    Nothing,
};

struct DamageCase {
    const char* name;
    std::function<void(Scene&)> before;  // once, before the first frame
    std::function<void(Scene&)> change;  // between the two frames compared
    Redraw redraw;
    std::vector<rt::ClipRect> lensAreas = {};  // where the lens was and is, on the target
};
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class FilteredViewDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(FilteredViewDamage, ARedrawOfTheChangesEqualsAFullRedraw) {
    const DamageCase& c = GetParam();
    Scene s;
    if (c.before) c.before(s);
    s.renderer.drawChanges(s.root, s.kept, kBackground);
    c.change(s);
    const std::vector<rt::ClipRect> changed = s.renderer.drawChanges(s.root, s.kept, kBackground);
    s.renderer.drawAll(s.root, s.full, kBackground);
    EXPECT_TRUE(samePixels(s.kept, s.full));
    const long long viewArea = 200 * 120;
    switch (c.redraw) {
        case Redraw::Nothing:
            EXPECT_TRUE(changed.empty()) << changed.size() << " rectangles";
            break;
        case Redraw::WholeView:
            EXPECT_TRUE(covers(changed, rt::ClipRect{30, 20, 230, 140}));
            break;
        case Redraw::Part:
            EXPECT_LT(areaOf(changed), viewArea / 2) << changed.size() << " rectangles";
            break;
        case Redraw::Lenses: {
            long long lenses = 0;
            for (const rt::ClipRect& l : c.lensAreas) {
                EXPECT_TRUE(covers(changed, l)) << "lens at " << l.x0 << "," << l.y0;
                lenses += (long long)(l.x1 - l.x0) * (l.y1 - l.y0);
            }
            // Merged rectangles may take in a little between and around the lens areas.
            EXPECT_LE(areaOf(changed), 2 * lenses) << changed.size() << " rectangles";
            break;
        }
    }
}

void lensAt(Scene& s, double x, double y) {
    s.moveLens(x, y);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FilteredViewDamage,
    ::testing::Values(
        DamageCase{
            "LensMovesALittle", {}, [](Scene& s) { lensAt(s, 16, 13); }, Redraw::Lenses, {lens(10, 10), lens(16, 13)}},
        DamageCase{
            "LensJumpsFar", {}, [](Scene& s) { lensAt(s, 150, 70); }, Redraw::Lenses, {lens(10, 10), lens(150, 70)}},
        // Drawn elsewhere in between (a screenshot, a snapshot): every position counts.
        DamageCase{"LensMovesTwiceWithADrawBetween",
                   {},
                   [](Scene& s) {
                       lensAt(s, 100, 10);
                       s.renderer.drawAll(s.root, s.shot, kBackground);
                       lensAt(s, 60, 75);
                   },
                   Redraw::Lenses,
                   {lens(10, 10), lens(100, 10), lens(60, 75)}},
        DamageCase{"LensLeavesTheView", {}, [](Scene& s) { lensAt(s, -300, 0); }, Redraw::Lenses, {lens(10, 10)}},
        DamageCase{"LensHalfOffTheView",
                   {},
                   [](Scene& s) { lensAt(s, 180, -20); },
                   Redraw::Lenses,
                   {lens(10, 10), lens(180, -20)}},
        DamageCase{"LensAtAFraction",
                   {},
                   [](Scene& s) { lensAt(s, 40.6, 12.2); },
                   Redraw::Lenses,
                   {lens(10, 10), lens(40, 12)}},
        DamageCase{"LensSetAgainWhereItIs", {}, [](Scene& s) { lensAt(s, 10, 10); }, Redraw::Nothing},
        // Resampled, the lens areas land a little wider; what lands is the same as a full redraw.
        DamageCase{"ViewScaledLensMoves",
                   [](Scene& s) { s.view->setScaleX(1.25); },
                   [](Scene& s) { lensAt(s, 30, 20); },
                   Redraw::Lenses,
                   {{43, 30, 92, 70}, {68, 40, 117, 80}}},
        DamageCase{"ViewTurnedLensMoves", [](Scene& s) { s.view->setRotation(10); },
                   [](Scene& s) { lensAt(s, 50, 40); }, Redraw::Part},
        DamageCase{"ViewMoves", {}, [](Scene& s) { s.view->setX(31); }, Redraw::WholeView},
        DamageCase{"ViewScales",
                   {},
                   [](Scene& s) {
                       s.view->setScaleY(1.1);
                       lensAt(s, 16, 13);
                   },
                   Redraw::WholeView},
        DamageCase{"ViewFades", {}, [](Scene& s) { s.view->setAlpha(0.5); }, Redraw::WholeView},
        DamageCase{"LensMovesAsTheViewFades",
                   {},
                   [](Scene& s) {
                       lensAt(s, 16, 13);
                       s.view->setAlpha(0.5);
                   },
                   Redraw::WholeView},
        DamageCase{"SourceRedrawn",
                   {},
                   [](Scene& s) {
                       s.pixels->setPixel(150, 100, rt::Color{255, 255, 255, 255});
                       s.view->setBitmap(s.pixels);
                   },
                   Redraw::WholeView},
        DamageCase{"FilterTakenOff", {}, [](Scene& s) { s.view->setFilter(std::nullopt); }, Redraw::WholeView},
        DamageCase{"FilterBackOn", [](Scene& s) { s.view->setFilter(std::nullopt); },
                   [](Scene& s) { lensAt(s, 16, 13); }, Redraw::WholeView}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The account of rewrites reaches back only along an unbroken chain of contents.
TEST(PictureHistory, ReachesBackOnlyAlongAnUnbrokenChain) {
    rt::PictureHistory h;
    const rt::ClipRect a{0, 0, 4, 4}, b{10, 10, 12, 12}, none{0, 0, 0, 0};
    h.rewrote(1, 2, a, none);
    h.rewrote(2, 3, b, a);
    std::vector<rt::ClipRect> out;
    EXPECT_TRUE(h.changedBetween(1, 3, out));
    EXPECT_EQ(out.size(), 3u);
    out.clear();
    EXPECT_TRUE(h.changedBetween(2, 3, out));
    EXPECT_EQ(out.size(), 2u);
    out.clear();
    EXPECT_TRUE(h.changedBetween(3, 3, out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(h.changedBetween(7, 3, out)) << "a content it never had";
    EXPECT_FALSE(h.changedBetween(1, 2, out)) << "not the newest content";
    EXPECT_TRUE(out.empty());
    h.rewrote(9, 10, a, none);  // the chain breaks: 3 was not where this began
    EXPECT_FALSE(h.changedBetween(1, 10, out));
    EXPECT_TRUE(h.changedBetween(9, 10, out));
    h.forget();
    out.clear();
    EXPECT_FALSE(h.changedBetween(9, 10, out));
    // A long account keeps only its newest rewrites.
    for (uint64_t id = 20; id < 60; ++id) h.rewrote(id, id + 1, a, none);
    EXPECT_FALSE(h.changedBetween(20, 60, out));
    EXPECT_TRUE(h.changedBetween(56, 60, out));
}
