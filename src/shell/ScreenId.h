#pragma once
// The seven screens of the game by number, and the scene file of each.
namespace hc {

enum class ScreenId { Menu = 1, Clicker = 2, Wheel = 3, Help = 4, CatSearch = 5, StageOneHost = 6, StageTwoHost = 7 };

inline constexpr int ScreenCount = 7;

inline const char* sceneNameOf(ScreenId id) {
    static const char* const names[ScreenCount] = {"menu", "clicker", "wheel", "help", "catsearch", "stage1", "stage2"};
    return names[static_cast<int>(id) - 1];
}

}  // namespace hc
