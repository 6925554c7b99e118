#pragma once
// Screen 1: the menu's set-up, its start timer and activation handlers, the
// two popup lists and the six handlers that leave the menu.
#include <optional>

#include "runtime/events/Event.h"
#include "shell/MenuView.h"
#include "shell/Screen.h"

namespace hc {

class MainController;
struct RunState;

class Menu : public Screen {
public:
    Menu(MainController& mc, RunState& run) : Screen(ScreenId::Menu, "menu"), m_mc(mc), m_run(run) {}

    void setupMenu();
    // The objects of the menu as shown now; empty while another screen is shown.
    MenuView* view() { return m_view ? &*m_view : nullptr; }

    void fl_TimerHandlernnn();
    void fl_Activatet();
    void fl_Deactivatet();

    // Leaves the menu for `target` (the six leaving handlers share these steps).
    void leaveMenu(ScreenId target);

    void checkScene(rt::Node& root) override { MenuView check(root); }
    void enter() override { setupMenu(); }
    // The activation handlers, the start timer and the music end with the visit.
    void leave() override;
    // An open sign-in view closes, as when the player closes it.
    void backKey() override;

private:
    void wirePopups();
    void wireLeaving();
    void wireSettings();
    void startMusic();

    MainController& m_mc;
    RunState& m_run;
    std::optional<MenuView> m_view;
};

}  // namespace hc
