/*
 * Draws the same scene twice, once plainly and once with its group cached as a bitmap, and
 * compares the pixels. The plain drawing is the reference, so no stored pictures are needed.
 * Changes are made to both scenes alike after a first draw, when the cached group may already hold
 * a picture that is now out of date. Both targets are filled with the same colour before each
 * draw, so nothing from an earlier one remains.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "runtime/scene/Renderer.h"
#include "runtime/scene/TextNode.h"

namespace {

// Four bars of 120 by 30 around one origin, turned by 0, 22.5, 45 and 67.5 degrees. They overlap,
// so drawing order matters too, and the slanted edges bring in blended pixels.
std::unique_ptr<rt::Node> wheel() {
    auto group = std::make_unique<rt::Node>("koleso");
    group->setX(300);
    group->setY(200);
    for (int i = 0; i < 4; ++i) {
        auto sector = std::make_unique<rt::Node>("s" + std::to_string(i));
        sector->setRotation(i * 22.5);
        sector->setBaseSize(120, 30);
        sector->setFill(rt::Color{uint8_t(60 * i), 200, 90, 255});
        group->addChild(std::move(sector));
    }
    return group;
}

// Drawn through a picture of its own, an edge pixel may round one step apart.
bool samePixels(const rt::Bitmap& a, const rt::Bitmap& b) {
    // The sizes must agree first, as the loop uses the extent of `a` to index into both.
    if (a.width() != b.width() || a.height() != b.height()) return false;
    // Goes over single channels, four bytes to a pixel, and lets each differ by up to 2.
    for (size_t i = 0; i < size_t(a.width()) * a.height() * 4; ++i)
        if (std::abs(int(a.data()[i]) - int(b.data()[i])) > 2) return false;
    return true;
}

}  // namespace

TEST(RendererCache, ACachedGroupLooksTheSameAndFollowsChanges) {
    rt::Renderer renderer{"."};
    auto plain = wheel();
    auto cached = wheel();
    cached->setCacheAsBitmap(true);
    auto drawBoth = [&](rt::Bitmap& a, rt::Bitmap& b) {
        a.fill({10, 20, 30, 255});
        b.fill({10, 20, 30, 255});
        renderer.draw(*plain, a, rt::Matrix());
        renderer.draw(*cached, b, rt::Matrix());
    };
    rt::Bitmap a(960, 540), b(960, 540);
    drawBoth(a, b);
    EXPECT_TRUE(samePixels(a, b));
    drawBoth(a, b);  // from the cache this time
    EXPECT_TRUE(samePixels(a, b));
    // Both changes are made to children, so the cached group has to notice what happens below it.
    for (auto* group : {plain.get(), cached.get()}) {
        group->children()[2]->setRotation(80);
        group->children()[1]->hide();
    }
    drawBoth(a, b);
    EXPECT_TRUE(samePixels(a, b));
    // Moves the group itself: its content stays the same but must appear 10 to the right.
    for (auto* group : {plain.get(), cached.get()}) group->setX(310);
    drawBoth(a, b);
    EXPECT_TRUE(samePixels(a, b));
}

namespace {

// A cached group holding a text on a background, as the wheel's disc holds its prize labels.
struct LabelledGroup {
    std::unique_ptr<rt::Node> group = std::make_unique<rt::Node>("koleso");
    // Owned by `group`; kept here so that a test can change the label directly.
    rt::TextNode* label;
    // The flag is the only difference between the two groups a test compares.
    explicit LabelledGroup(bool cached) {
        group->setX(100);
        group->setY(50);
        group->setCacheAsBitmap(cached);
        auto t = std::make_unique<rt::TextNode>("amount");
        t->setBaseSize(120, 40);
        t->setText("+10");
        rt::TextStyle style;
        style.size = 30;
        style.color = rt::Color{255, 255, 255, 255};
        t->setStyle(style);
        t->setBackground(true);
        t->setBackgroundColor(rt::Color{0, 0, 0, 255});
        label = static_cast<rt::TextNode*>(&group->addChild(std::move(t)));
    }
};

// `what` ends up in the test's name, so letters and digits only.
struct LabelChange {
    const char* what;
    std::function<void(rt::TextNode&)> change;
};

std::string labelChangeName(const testing::TestParamInfo<LabelChange>& info) { return info.param.what; }
void PrintTo(const LabelChange& c, std::ostream* os) { *os << c.what; }

}  // namespace

class RendererCacheLabel : public testing::TestWithParam<LabelChange> {};

TEST_P(RendererCacheLabel, AChangeInsideACachedGroupIsDrawn) {
    rt::Renderer renderer{"."};
    LabelledGroup plain(false), cached(true);
    rt::Bitmap a(320, 160), b(320, 160);
    auto drawBoth = [&] {
        a.fill({10, 20, 30, 255});
        b.fill({10, 20, 30, 255});
        renderer.draw(*plain.group, a, rt::Matrix());
        renderer.draw(*cached.group, b, rt::Matrix());
    };
    // Gives the cached group a picture of the old label. Without this draw nothing out of date
    // could show up later.
    drawBoth();
    // A copy, since `b` is drawn over below.
    const rt::Bitmap before = b;
    GetParam().change(*plain.label);
    GetParam().change(*cached.label);
    drawBoth();
    // Guards the next check: if the change moved no channel by more than 2, an old picture would
    // pass as a new one.
    EXPECT_FALSE(samePixels(a, before)) << "the change shows nothing";
    EXPECT_TRUE(samePixels(a, b)) << "the cached group drew its old picture";
}

// A new case has to change the drawing visibly. The background, for instance, goes from black to a
// green of 90, far beyond the tolerance of 2.
INSTANTIATE_TEST_SUITE_P(Changes, RendererCacheLabel,
                         testing::Values(LabelChange{"TextColour",
                                                     [](rt::TextNode& t) {
                                                         rt::TextStyle s = t.style();
                                                         s.color = rt::Color{255, 0, 0, 255};
                                                         t.setStyle(s);
                                                     }},
                                         LabelChange{"TextBold",
                                                     [](rt::TextNode& t) {
                                                         rt::TextStyle s = t.style();
                                                         s.bold = true;
                                                         t.setStyle(s);
                                                     }},
                                         LabelChange{"BackgroundColour",
                                                     [](rt::TextNode& t) {
                                                         t.setBackgroundColor(rt::Color{0, 90, 0, 255});
                                                     }},
                                         LabelChange{"Text", [](rt::TextNode& t) { t.setText("+20"); }}),
                         labelChangeName);
