#pragma once
// The menu's objects while the menu is shown, else nullptr: an answer that
// arrives after the player left the menu changes no object.
#include "shell/MainController.h"
#include "shell/Menu.h"

namespace hc {

inline MenuView* shownMenu(MainController& mc) {
    if (mc.currentScreen() != ScreenId::Menu) return nullptr;
    return mc.menu().view();
}

}  // namespace hc
