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
    wire(root.at("nazads"), "fl_Monaz", [this] { m_mc.showScreen(ScreenId::Menu); });
    // A step past either end leaves the page where it is.
    wire(root.at("pru"), "fl_Monazuo", [uoo] { uoo->nextFrame(); });
    wire(root.at("lvu"), "fl_Monazuou", [uoo] { uoo->prevFrame(); });
}

}  // namespace hc
