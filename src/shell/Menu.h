#pragma once
// Screen 1: the menu's set-up, its start timer and activation handlers, the
// two popup lists and the six handlers that leave the menu.
#include <memory>
#include <optional>

#include "runtime/events/Event.h"
#include "shell/MenuView.h"
#include "shell/ScreenId.h"

namespace hc {

class MainController;

class Menu {
public:
    explicit Menu(MainController& mc) : m_mc(mc) {}

    void setupMenu();
    void checkScene(rt::Node& root) { MenuView check(root); }
    // The objects of the menu as shown now; empty while another screen is shown.
    MenuView* view() { return m_view ? &*m_view : nullptr; }

    void fl_TimerHandlernnn();
    void fl_Activatet();
    void fl_Deactivatet();

    // Leaves the menu for `target` (the six leaving handlers share these steps).
    void leaveMenu(ScreenId target);

private:
    void wirePopups();
    void wireLeaving();
    void wireSettings();
    void startMusic();

    MainController& m_mc;
    std::optional<MenuView> m_view;
};

}  // namespace hc
