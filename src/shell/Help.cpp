#include "shell/Help.h"

#include "shell/MainController.h"
#include "shell/Wiring.h"

namespace hc {

void Help::checkScene(rt::Node& root) {
    for (const char* p : {"uoo", "pru", "lvu", "nazads"}) root.at(p);
}

void Help::setupHelp() {
    rt::Node& root = m_mc.screen();
    rt::Node* uoo = &root.at("uoo");
    wire(visit(), root.at("nazads"), "fl_Monaz", [this] { fl_Monaz(); });
    // A step past either end leaves the page where it is.
    wire(visit(), root.at("pru"), "fl_Monazuo", [uoo] { uoo->nextFrame(); });
    wire(visit(), root.at("lvu"), "fl_Monazuou", [uoo] { uoo->prevFrame(); });
}

void Help::fl_Monaz() { m_mc.showScreen(ScreenId::Menu); }

}  // namespace hc
