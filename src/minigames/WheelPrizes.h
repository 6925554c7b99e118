#pragma once
// The wheel's numbers: the two draws of a spin, where the arrow comes to rest,
// and what each of the 16 outcomes pays.
#include <string>

#include "minigames/Amount.h"

namespace hc {

inline constexpr const char* WheelStoreName = "m7V";
// The spin balance in "m7V"; nothing to do with the clicker's "op".
inline constexpr const char* WheelBalanceKey = "op";
inline constexpr int WheelSectors = 16;
inline constexpr double SectorDegrees = 22.5;
inline constexpr Amount SpinCost = 10;
inline constexpr Amount VideoSpins = 10;
inline constexpr double SpinSeconds = 3;

// Whole turns k: r times 2 rounded up (1 up to 0.5, 2 above, 0 only for r of 0).
int drawTurns(double r);
// Outcome n: r times 16 rounded up (1..16 with equal chance, 0 only for r of 0).
int drawOutcome(double r);
// The tween's finish for k turns and outcome n, in degrees.
double finishAngle(int turns, int outcome);

struct Prize {
    enum Kind { Add, SetZero, Nothing };
    int outcome;
    Kind kind;
    const char* key;  // "op" (the balance) or a collectible counter b1..b8
    Amount amount;
};

// One row per outcome 1..16.
inline constexpr Prize Prizes[WheelSectors] = {
    {1, Prize::Add, "b6", 3},     {2, Prize::Add, "b4", 1},  {3, Prize::Add, "op", 100},   {4, Prize::Add, "b2", 1},
    {5, Prize::Nothing, "", 0},   {6, Prize::Add, "b5", 1},  {7, Prize::Add, "op", 30},    {8, Prize::Add, "b7", 1},
    {9, Prize::SetZero, "op", 0}, {10, Prize::Add, "b6", 1}, {11, Prize::Add, "b4", 3},    {12, Prize::Add, "b3", 1},
    {13, Prize::Add, "op", 10},   {14, Prize::Add, "b8", 1}, {15, Prize::Add, "op", 1000}, {16, Prize::Add, "b1", 1},
};

// The row whose outcome equals the shown result text, or nullptr (as for "0").
const Prize* prizeFor(const std::string& resultText);

}  // namespace hc
