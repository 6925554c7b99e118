#pragma once
// What the clicker sells and pays: the three upgrades, the four decorations
// that grow the tree, the income and tap weights, and the tree's five looks.
#include "minigames/Amount.h"
#include "minigames/ClickerStore.h"

namespace hc {

struct Upgrade {
    const char* control;
    const char* handler;
    Amount price;  // bought when the shown score is more than this
    const char* levelKey;
};

inline constexpr Upgrade Upgrades[] = {
    {"k1", "fl_MouseClickHandlelangl1k1", 1000, ClickerKey::var2},
    {"k2", "fl_MouseClickHandlelangl1k21", 5000, ClickerKey::var3},
    {"k3", "fl_MouseClickHandlelangl1k133", 10000, ClickerKey::var4},
};

struct Decoration {
    const char* control;
    const char* handler;
    Amount price;        // bought when the shown score is more than price + 1
    const char* amount;  // written to `uu`, then added to the progress
};

// w2 adds more progress than the dearer w1; that is how the shop was priced.
inline constexpr Decoration Decorations[] = {
    {"w1", "fl_Mouse1", 50000, "7"},
    {"w2", "fl_Mouse2", 20000, "8"},
    {"w3", "fl_Mouse3", 10000, "3"},
    {"w4", "fl_Mouse4", 5000, "1"},
};

// Income of one tick, per level; only var2..var4 ever rise.
inline constexpr Weighted IncomeWeights[] = {
    {ClickerKey::var2, 2},  {ClickerKey::var3, 5},  {ClickerKey::var4, 15},
    {ClickerKey::var5, 40}, {ClickerKey::var6, 70}, {ClickerKey::var7, 330},
};
inline constexpr Weighted TapWeights[] = {
    {ClickerKey::var31, 30},
    {ClickerKey::var32, 60},
    {ClickerKey::var33, 100},
};

inline constexpr Amount TapPoints = 100;
inline constexpr Amount VideoPrize = 5000;

// The tree's frame for a progress p: 1 up to 5, 2 up to 50, 3 up to 100,
// 4 up to 150, 5 above.
int elkaFrameFor(long long progress);

// The tap cycles: the label played at a count of sa (1..7), and the effect
// clip (2..19) at an effect count sa1, or 0 when that count plays none.
int labelFor(int sa);
int effectFor(int sa1);

}  // namespace hc
