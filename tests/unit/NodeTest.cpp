/*
 * Checks scene nodes: how they step through frames, report their properties, find children by
 * path, and stamp themselves when something drawn changes. The stamp tests share one pattern: read
 * the global latest stamp, make a change, then ask who changed since. `changedSince` answers for
 * the node alone, while `treeChangedSince` also takes in what lies below it. The stamp must be
 * read after the scene is built, because building it marks nodes too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/scene/Node.h"
#include "runtime/scene/Renderer.h"
#include "runtime/scene/TextNode.h"
#include "runtime/scene/Views.h"

// Frames count from 1. Stepping back from 1 stays there, and three steps forward from 1 end at 3,
// not 4.
TEST(NodeTimeline, StepsStopAtBothEnds) {
    rt::Node n("uoo");
    n.setTotalFrames(3);
    n.prevFrame();
    EXPECT_EQ(n.currentFrame(), 1);
    n.nextFrame();
    n.nextFrame();
    n.nextFrame();
    EXPECT_EQ(n.currentFrame(), 3);
    EXPECT_FALSE(n.isPlaying());
}

TEST(NodeTimeline, PlayingLoopsUnlessToldNotTo) {
    rt::Node n("clip");
    n.setTotalFrames(3);
    // From 2 the first advance reaches 3 and the second wraps to 1. With looping off, the same two
    // advances reach 3, stay there and stop the clip.
    n.gotoAndPlay(2);
    n.advanceTimeline();
    n.advanceTimeline();
    EXPECT_EQ(n.currentFrame(), 1);
    n.setLoops(false);
    n.gotoAndPlay(2);
    n.advanceTimeline();
    n.advanceTimeline();
    EXPECT_EQ(n.currentFrame(), 3);
    EXPECT_FALSE(n.isPlaying());
}

TEST(NodeTimeline, FrameScriptsStopAndJump) {
    // A clip that rests on 1, plays 2..4 and goes back to 1, as the decorative clips do.
    rt::Node n("blk");
    n.setTotalFrames(5);
    n.addFrameScript(1, [](rt::Node& c) { c.stop(); });
    n.addFrameScript(4, [](rt::Node& c) { c.gotoAndStop(1); });
    n.gotoAndPlay(2);
    // Two advances go from 2 to 4, where the script jumps to 1 and stops. The other three must
    // then do nothing, and frame 5 is never reached.
    for (int i = 0; i < 5; ++i) n.advanceTimeline();
    EXPECT_EQ(n.currentFrame(), 1);
    EXPECT_FALSE(n.isPlaying());
}

TEST(NodeProperties, RotationIsReportedWithinHalfATurn) {
    struct Case {
        double set, reported;
    };
    rt::Node n;
    // Whole turns are taken off until the angle lies above -180 and up to 180: 190 - 360 = -170
    // and 725 - 720 = 5. The half turn itself is reported as 180, even when set as -180.
    for (Case c : {Case{190, -170}, Case{-190, 170}, Case{540, 180}, Case{-180, 180}, Case{725, 5}}) {
        n.setRotation(c.set);
        EXPECT_DOUBLE_EQ(n.rotation(), c.reported) << c.set;
    }
}

// Setting a size changes the scale and leaves the base box alone: 300 over a base of 100 gives a
// scaleX of 3.
TEST(NodeProperties, WidthAndHeightScaleTheBox) {
    rt::Node pl("pl");
    pl.setBaseSize(100, 34.15);
    pl.setWidth(300);
    pl.setHeight(102);
    EXPECT_DOUBLE_EQ(pl.width(), 300);
    EXPECT_DOUBLE_EQ(pl.height(), 102);
    EXPECT_DOUBLE_EQ(pl.scaleX(), 3);
}

TEST(NodeTree, MissingPathsNameThemselves) {
    rt::Node root;
    // `addChild` returns the child it added, so the chained call puts kot1 under igra and not
    // under the root.
    root.addChild(std::make_unique<rt::Node>("igra")).addChild(std::make_unique<rt::Node>("kot1"));
    EXPECT_NE(root.find("igra/kot1"), nullptr);
    try {
        // Unlike the lookup by `find`, `at` throws for a missing node. FAIL() is reached only if
        // it doesn't.
        root.at("igra/kot9");
        FAIL();
    } catch (const rt::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("igra/kot9"), std::string::npos);
    }
}

// A ref doesn't keep its node alive. The inner block ends the node's life while the ref lives on.
TEST(NodeTree, ARefGoesEmptyWhenItsNodeDies) {
    rt::NodeRef ref;
    {
        rt::Node n("gone");
        ref = n.ref();
        EXPECT_TRUE(ref);
    }
    EXPECT_FALSE(ref);
}

// ---- kinds ----

// Only the class of a kind can make a node of it: the renderer casts on the kind.
static_assert(!std::is_constructible_v<rt::Node, std::string, rt::NodeKind>);
static_assert(!std::is_constructible_v<rt::TextNode, std::string, rt::NodeKind>);
// Shows that the string argument is fine by itself, so it is the kind argument that the asserts
// above find refused.
static_assert(std::is_constructible_v<rt::Node, std::string>);

TEST(NodeKinds, EachClassMakesItsOwnKindAndEveryKindDraws) {
    auto group = std::make_unique<rt::Node>("grp");
    struct Case {
        std::unique_ptr<rt::Node> node;
        rt::NodeKind kind;
    };
    std::vector<Case> cases;
    cases.push_back({std::make_unique<rt::Node>("clip"), rt::NodeKind::Clip});
    cases.push_back({std::make_unique<rt::TextNode>("text"), rt::NodeKind::Text});
    cases.push_back({std::make_unique<rt::TextArea>("area"), rt::NodeKind::TextArea});
    cases.push_back({std::make_unique<rt::ImageView>("image"), rt::NodeKind::Image});
    cases.push_back({std::make_unique<rt::BitmapView>("bitmap"), rt::NodeKind::Bitmap});
    for (auto& c : cases) {
        // The kind is checked before the node is moved into the group, as `c.node` is empty after
        // that.
        EXPECT_EQ(c.node->kind(), c.kind) << c.node->name();
        c.node->setBaseSize(40, 20);
        // The casts pick out the nodes that take a text or a bitmap; for the others they give null
        // and nothing is set.
        if (auto* t = dynamic_cast<rt::TextNode*>(c.node.get())) t->setText("Кот");
        if (auto* b = dynamic_cast<rt::BitmapView*>(c.node.get()))
            b->setBitmap(std::make_shared<rt::Bitmap>(4, 4, rt::Color{255, 0, 0, 255}));
        group->addChild(std::move(c.node));
    }
    rt::Renderer renderer{"."};
    // All the nodes sit at the origin with a 40 by 20 box, so pixel (1, 1) lies inside each of
    // them and shows the one drawn last.
    rt::Bitmap target(64, 64);
    renderer.draw(*group, target, rt::Matrix());
    EXPECT_EQ(target.pixel(1, 1), (rt::Color{255, 0, 0, 255}));  // the bitmap view, drawn last
}

// ---- the change mark ----

namespace {

// `what` becomes part of the test's name, so it must be unique in the list and made of letters and
// digits only, as GoogleTest demands.
struct MarkCase {
    const char* what;
    std::function<void(rt::TextNode&)> change;
};

std::string markCaseName(const testing::TestParamInfo<MarkCase>& info) { return info.param.what; }
// GoogleTest finds this through the argument's namespace, so it has to stay beside MarkCase.
// Failures then print the name and not raw bytes.
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.what; }

// A text under a group under a root: what a change of the text marks.
struct MarkTree {
    rt::Node root{"root"};
    // The root owns both nodes; these pointers are valid as long as the tree is.
    rt::Node* group;
    rt::TextNode* text;
    MarkTree() {
        group = &root.addChild(std::make_unique<rt::Node>("group"));
        auto t = std::make_unique<rt::TextNode>("text");
        t->setBaseSize(100, 20);
        t->setText("мяу");
        t->setFill(rt::Color{1, 2, 3, 255});
        // One picture for each of the two frames, so that going to frame 2 changes what is drawn.
        t->setArt({"a.svg", "b.svg"});
        t->setTotalFrames(2);
        text = static_cast<rt::TextNode*>(&group->addChild(std::move(t)));
    }
};

}  // namespace

class NodeMark : public testing::TestWithParam<MarkCase> {};

// A change marks only the node it was made on. The group and the root learn of it through the tree
// query, while their own marks stay old.
TEST_P(NodeMark, ADrawnChangeMarksTheNodeAndTellsItsAncestors) {
    MarkTree tree;
    const uint64_t before = rt::Node::latestStamp();
    GetParam().change(*tree.text);
    EXPECT_TRUE(tree.text->changedSince(before));
    EXPECT_TRUE(tree.group->treeChangedSince(before));
    EXPECT_TRUE(tree.root.treeChangedSince(before));
    EXPECT_FALSE(tree.group->changedSince(before));
    EXPECT_FALSE(tree.root.changedSince(before));
    EXPECT_LE(tree.text->changeStamp(), rt::Node::latestStamp());
}

// Setting a value that is already there must not mark, or a scene at rest would look changed. The
// stamp is read between the two calls, so only the second one is judged.
TEST_P(NodeMark, TheSameChangeAgainMarksNothing) {
    MarkTree tree;
    GetParam().change(*tree.text);
    const uint64_t before = rt::Node::latestStamp();
    GetParam().change(*tree.text);
    EXPECT_FALSE(tree.root.treeChangedSince(before));
}

// Each case must differ from what MarkTree starts with, or the first test fails, and must give the
// same state when run twice, or the second does. Fill, for example, goes from 1, 2, 3 to 9, 9, 9
// and stays there.
INSTANTIATE_TEST_SUITE_P(
    Setters, NodeMark,
    testing::Values(
        MarkCase{"Hidden", [](rt::TextNode& n) { n.hide(); }},
        MarkCase{"X", [](rt::TextNode& n) { n.setX(5); }}, MarkCase{"Y", [](rt::TextNode& n) { n.setY(5); }},
        MarkCase{"ScaleX", [](rt::TextNode& n) { n.setScaleX(2); }},
        MarkCase{"ScaleY", [](rt::TextNode& n) { n.setScaleY(2); }},
        MarkCase{"Width", [](rt::TextNode& n) { n.setWidth(300); }},
        MarkCase{"Rotation", [](rt::TextNode& n) { n.setRotation(30); }},
        MarkCase{"Alpha", [](rt::TextNode& n) { n.setAlpha(0.5); }},
        MarkCase{"BaseSize", [](rt::TextNode& n) { n.setBaseSize(10, 10); }},
        MarkCase{"Pivot", [](rt::TextNode& n) { n.setPivot(3, 4); }},
        MarkCase{"Fill", [](rt::TextNode& n) { n.setFill(rt::Color{9, 9, 9, 255}); }},
        MarkCase{"Art", [](rt::TextNode& n) { n.setArt({"c.svg"}); }},
        MarkCase{"FrameWithOtherArt", [](rt::TextNode& n) { n.gotoAndStop(2); }},
        MarkCase{"FrameRange", [](rt::TextNode& n) { n.setFrameRange(1, 1); }},
        MarkCase{"CachedPicture", [](rt::TextNode& n) { n.setCacheAsBitmap(true); }},
        MarkCase{"Text", [](rt::TextNode& n) { n.setText("кот"); }},
        MarkCase{"TextColour",
                 [](rt::TextNode& n) {
                     // Works on a copy of the style with one field changed, so the mark can come
                     // from that field alone.
                     rt::TextStyle s = n.style();
                     s.color = rt::Color{200, 0, 0, 255};
                     n.setStyle(s);
                 }},
        MarkCase{"TextSize",
                 [](rt::TextNode& n) {
                     rt::TextStyle s = n.style();
                     s.size = 31;
                     n.setStyle(s);
                 }},
        MarkCase{"Wrap", [](rt::TextNode& n) { n.setWrap(false); }},
        MarkCase{"Background", [](rt::TextNode& n) { n.setBackground(true); }},
        MarkCase{"BackgroundColour", [](rt::TextNode& n) { n.setBackgroundColor(rt::Color{0, 0, 255, 255}); }}),
    markCaseName);

// These calls mark even when repeated with the same argument. The second round proves it, as by
// then the view already holds this bitmap and a filter.
TEST(NodeMarkViews, BitmapsFiltersAndMarkingByHandMarkEveryTime) {
    rt::BitmapView view("the_bitmap");
    auto pixels = std::make_shared<rt::Bitmap>(8, 8);
    for (int round = 0; round < 2; ++round) {
        uint64_t byHand = rt::Node::latestStamp();
        view.markChanged();
        EXPECT_TRUE(view.changedSince(byHand)) << round;
        uint64_t before = rt::Node::latestStamp();
        // The same pointer may hold new pixels, so comparing pointers would miss a redraw.
        view.setBitmap(pixels);  // the same pixels, drawn into since
        EXPECT_TRUE(view.changedSince(before)) << round;
        // Read afresh before each call; with an older stamp the previous mark would satisfy the
        // check.
        before = rt::Node::latestStamp();
        view.setFilter(rt::DisplacementMapFilter{});
        EXPECT_TRUE(view.changedSince(before)) << round;
    }
}

TEST(NodeMarkViews, NotDrawnPropertiesMarkNothing) {
    MarkTree tree;
    const uint64_t before = rt::Node::latestStamp();
    tree.text->setMouseEnabled(false);
    tree.text->setTotalFrames(5);
    tree.text->addFrameScript(3, [](rt::Node&) {});
    // The key is for frame 1, where the text already is, yet setting it marks nothing.
    tree.text->setKeys({rt::FrameKey{1, {{"x", 40}}}});
    tree.text->setX(tree.text->x());
    EXPECT_FALSE(tree.root.treeChangedSince(before));
}

TEST(NodeMarkViews, AddingAChildMarksItAndTakingItOffMarksTheParent) {
    MarkTree tree;
    uint64_t before = rt::Node::latestStamp();
    // The caller now owns the node. It is no longer in the tree to carry a mark, so the group it
    // left is marked in its place.
    auto gone = tree.group->removeChild(*tree.text);
    EXPECT_TRUE(tree.group->changedSince(before));
    EXPECT_TRUE(tree.root.treeChangedSince(before));
    EXPECT_FALSE(tree.root.changedSince(before));
    before = rt::Node::latestStamp();
    rt::Node& back = tree.root.addChild(std::move(gone));
    EXPECT_TRUE(back.changedSince(before));
    EXPECT_TRUE(tree.root.treeChangedSince(before));
    EXPECT_FALSE(tree.root.changedSince(before));
    // The text now hangs under the root, so its mark must not reach the group it used to be in.
    EXPECT_FALSE(tree.group->treeChangedSince(before));
}

TEST(NodeMarkViews, AFrameStepMarksWhatItShowsOrHides) {
    // A clip of three frames: one picture for all of them, a child on frame 2 only,
    // and a child on every frame.
    rt::Node clip("clip");
    clip.setArt({"one.svg"});
    clip.setTotalFrames(3);
    auto& onTwo = clip.addChild(std::make_unique<rt::Node>("onTwo"));
    onTwo.setFrameRange(2, 2);
    auto& always = clip.addChild(std::make_unique<rt::Node>("always"));
    struct Step {
        int to;
        bool clipMarked, onTwoMarked;
    };
    // Starting on frame 1, going to 2 shows the child and going to 3 hides it. Staying on 3
    // changes nothing, nor does going to 1, since the child is hidden on both. The clip itself is
    // never marked because its picture is the same on every frame.
    for (Step s : {Step{2, false, true}, Step{3, false, true}, Step{3, false, false}, Step{1, false, false}}) {
        const uint64_t before = rt::Node::latestStamp();
        clip.gotoAndStop(s.to);
        EXPECT_EQ(clip.changedSince(before), s.clipMarked) << "to " << s.to;
        EXPECT_EQ(onTwo.changedSince(before), s.onTwoMarked) << "to " << s.to;
        EXPECT_FALSE(always.changedSince(before)) << "to " << s.to;
        EXPECT_EQ(clip.treeChangedSince(before), s.clipMarked || s.onTwoMarked) << "to " << s.to;
    }
}

TEST(NodeMarkViews, KeysMarkWhenTheyMoveTheNode) {
    rt::Node clip("mic");
    clip.setTotalFrames(3);
    clip.setKeys({rt::FrameKey{1, {{"alpha", 0}}}, rt::FrameKey{3, {{"alpha", 1}}}});
    // Puts the clip on the first key before the stamp is read, so the mark can come only from the
    // step to frame 2.
    clip.gotoAndStop(1);
    const uint64_t before = rt::Node::latestStamp();
    clip.gotoAndStop(2);
    EXPECT_TRUE(clip.changedSince(before));
    // Frame 2 lies halfway between the keys on 1 and 3, so alpha is halfway between 0 and 1.
    EXPECT_DOUBLE_EQ(clip.alpha(), 0.5);
}

TEST(NodeTimeline, AChildIsShownOnEveryFrameOfItsRangeAndNoOther) {
    rt::Node clip("uoo");
    clip.setTotalFrames(4);
    struct Range {
        int from, to;
    };
    std::vector<rt::Node*> kids;
    // Both ends of a range count as inside it. The range 0 to 0 means no limit: that child is
    // shown on every frame.
    for (Range r : {Range{1, 1}, Range{2, 3}, Range{4, 4}, Range{0, 0}}) {
        auto& kid = clip.addChild(std::make_unique<rt::Node>(std::to_string(r.from) + "-" + std::to_string(r.to)));
        kid.setFrameRange(r.from, r.to);
        kids.push_back(&kid);
    }
    // Rows are the clip's frames 1 to 4 and columns are the children in the order they were added.
    const bool shown[4][4] = {{true, false, false, true},
                              {false, true, false, true},
                              {false, true, false, true},
                              {false, false, true, true}};
    for (int frame = 1; frame <= 4; ++frame) {
        clip.gotoAndStop(frame);
        for (size_t k = 0; k < kids.size(); ++k)
            EXPECT_EQ(kids[k]->shownOnFrame(), shown[frame - 1][k]) << kids[k]->name() << " on frame " << frame;
    }
}
