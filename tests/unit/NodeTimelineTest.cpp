/*
 * Drives bare nodes, without a renderer or a runtime, through frame steps, playback and frame
 * scripts, then checks rotation, size, path lookup and weak refs. No clock is involved: a playing
 * clip moves one frame for each `advanceTimeline` call, so the tests count calls to know where it
 * stands.
 */
#include <gtest/gtest.h>

#include "runtime/scene/Node.h"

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
    n.gotoAndPlay(2);
    n.advanceTimeline();
    n.advanceTimeline();
    EXPECT_EQ(n.currentFrame(), 1);
    // Set after the clip has wrapped once, so the same two advances from frame 2 show the
    // difference: 3 then 1 before, 3 and stopped now.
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
    // More advances than the jump needs, to show that the clip rests on 1 and doesn't start over.
    for (int i = 0; i < 5; ++i) n.advanceTimeline();
    EXPECT_EQ(n.currentFrame(), 1);
    EXPECT_FALSE(n.isPlaying());
}

TEST(NodeProperties, RotationIsReportedWithinHalfATurn) {
    struct Case {
        double set, reported;
    };
    rt::Node n;
    // The edge is one-sided: both 540 and -180 come out as 180.
    for (Case c : {Case{190, -170}, Case{-190, 170}, Case{540, 180}, Case{-180, 180}, Case{725, 5}}) {
        n.setRotation(c.set);
        EXPECT_DOUBLE_EQ(n.rotation(), c.reported) << c.set;
    }
}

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
    root.addChild(std::make_unique<rt::Node>("igra")).addChild(std::make_unique<rt::Node>("kot1"));
    EXPECT_NE(root.find("igra/kot1"), nullptr);
    try {
        // The error must carry the whole path asked for, not just the missing last part.
        root.at("igra/kot9");
        FAIL();
    } catch (const rt::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("igra/kot9"), std::string::npos);
    }
}

TEST(NodeTree, ARefGoesEmptyWhenItsNodeDies) {
    rt::NodeRef ref;
    {
        rt::Node n("gone");
        ref = n.ref();
        EXPECT_TRUE(ref);
    }
    EXPECT_FALSE(ref);
}
