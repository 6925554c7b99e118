#pragma once
// The seven screens of the game by number.
namespace hc {

enum class ScreenId { Menu = 1, Clicker = 2, Wheel = 3, Help = 4, CatSearch = 5, StageOneHost = 6, StageTwoHost = 7 };

inline constexpr int ScreenCount = 7;

}  // namespace hc
