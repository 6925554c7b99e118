/*
 * Turns random draws into a resting angle, and a result text back into its prize row.
 */
#include "minigames/WheelPrizes.h"

#include <cmath>

namespace hc {

int drawTurns(double r) { return static_cast<int>(std::ceil(r * 2)); }

int drawOutcome(double r) { return static_cast<int>(std::ceil(r * WheelSectors)); }

// 2 turns and outcome 5 give 720 + 112.5 = 832.5 degrees.
double finishAngle(int turns, int outcome) { return turns * 360.0 + outcome * SectorDegrees; }

const Prize* prizeFor(const std::string& resultText) {
    for (const Prize& p : Prizes)
        if (resultText == std::to_string(p.outcome)) return &p;
    return nullptr;
}

}  // namespace hc
