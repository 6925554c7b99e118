// The decorative clip Blk_mc as scenes place it: at rest on frame 1 whether
// placed still or playing, and its segments played on from their frames.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "runtime/Runtime.h"
#include "shell/DecorativeClips.h"

namespace {

class BlkClip : public ::testing::Test {
protected:
    rt::Runtime runtime{HC_ASSETS_DIR};

    // A Blk_mc placed on a fresh screen, then the given number of display frames.
    rt::Node& place(bool playing) {
        hc::registerDecorativeClips(runtime.scenes());
        nlohmann::json desc = {{"name", "blk"}, {"class", "Blk_mc"}, {"frames", 69}, {"play", playing}};
        auto screen = std::make_unique<rt::Node>("screen");
        rt::Node& clip = screen->addChild(runtime.scenes().build(desc, "test"));
        runtime.stage().setScreen(std::move(screen));
        return clip;
    }
    void frames(int n) { runtime.advanceTo(runtime.now() + n * runtime.framePeriodMs() + 1); }
};

TEST_F(BlkClip, RestsOnFrameOneWhetherPlacedStillOrPlaying) {
    for (bool playing : {false, true}) {
        SCOPED_TRACE(playing ? "placed playing" : "placed still");
        rt::Node& clip = place(playing);
        frames(30);
        EXPECT_EQ(clip.currentFrame(), 1);
        EXPECT_FALSE(clip.isPlaying());
    }
}

TEST_F(BlkClip, SegmentsPlayOnToTheirRestingFrames) {
    struct Case {
        int from;
        int restsOn;
    };
    // Playing on from frame 1 stops on 10; a segment played from 11 ... 61 runs
    // to its return frame and rests on frame 1.
    for (const Case& c : {Case{1, 10}, Case{11, 1}, Case{21, 1}, Case{61, 1}}) {
        SCOPED_TRACE("from frame " + std::to_string(c.from));
        rt::Node& clip = place(false);
        if (c.from == 1)
            clip.play();
        else
            clip.gotoAndPlay(c.from);
        frames(20);
        EXPECT_EQ(clip.currentFrame(), c.restsOn);
        EXPECT_FALSE(clip.isPlaying());
    }
}

}  // namespace
