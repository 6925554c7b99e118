// The wheel's draws, where the arrow rests for each of them, and which
// result text finds a prize.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "minigames/WheelPrizes.h"
#include "runtime/scene/Node.h"

TEST(WheelDraw, RoundsUpAndGivesZeroOnlyForZero) {
    struct Case {
        double r;
        int turns;
        int outcome;
    };
    // A power of two, so its multiples are exact doubles and a boundary can be probed at the value
    // itself and at the next double beside it.
    const double step = 1.0 / 16;
    // The rows fit rounding up 2r for the turns and 16r for the outcome: 15/16 gives 1.875, so 2
    // turns, and exactly 15.
    const Case cases[] = {
        {0.0, 0, 0},        {1e-9, 1, 1},
        {step, 1, 1},       {std::nextafter(step, 1.0), 1, 2},
        {0.5, 1, 8},        {std::nextafter(0.5, 1.0), 2, 9},
        {15 * step, 2, 15}, {std::nextafter(1.0, 0.0), 2, 16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hc::drawTurns(c.r), c.turns) << c.r;
        EXPECT_EQ(hc::drawOutcome(c.r), c.outcome) << c.r;
    }
}

TEST(WheelDraw, ArrowRestsOnItsSectorWhateverTheTurns) {
    rt::Node arrow("mcArrow");
    for (int turns = 0; turns <= 2; ++turns) {
        for (int n = 0; n <= hc::WheelSectors; ++n) {
            arrow.setRotation(hc::finishAngle(turns, n));
            double expected = std::fmod(n * hc::SectorDegrees, 360.0);
            // rotation() is expected in (-180, 180], so 270 reads as -90, 180 stays, and whole
            // turns drop out.
            if (expected > 180) expected -= 360;
            EXPECT_DOUBLE_EQ(arrow.rotation(), expected) << turns << " turns, outcome " << n;
        }
    }
}

TEST(WheelPrizes, EveryOutcomeHasItsRowAndZeroHasNone) {
    for (int n = 1; n <= hc::WheelSectors; ++n) {
        const hc::Prize* p = hc::prizeFor(std::to_string(n));
        ASSERT_NE(p, nullptr) << n;
        EXPECT_EQ(p->outcome, n);
    }
    EXPECT_EQ(hc::prizeFor("0"), nullptr);
    EXPECT_EQ(hc::prizeFor("Spinning..."), nullptr);
    // Matching is by exact text, not by numeric value: a leading zero finds nothing.
    EXPECT_EQ(hc::prizeFor("05"), nullptr);
}
