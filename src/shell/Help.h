#pragma once
// Screen 4: the help pages, one page per frame of `uoo`, with paging and a way back.
#include "runtime/scene/Node.h"
#include "shell/Screen.h"

namespace hc {

class MainController;

class Help : public Screen {
public:
    explicit Help(MainController& mc) : Screen(ScreenId::Help, "help"), m_mc(mc) {}
    void setupHelp();
    void fl_Monaz();  // nazads: back to the menu

    void checkScene(rt::Node& root) override;
    void enter() override { setupHelp(); }
    // The back key leaves as every other screen's does: as `nazads`.
    void backKey() override { fl_Monaz(); }

private:
    MainController& m_mc;
};

}  // namespace hc
