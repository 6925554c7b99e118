#include "minigames/Wheel.h"

#include "shell/MainController.h"
#include "shell/Wiring.h"

namespace hc {

void Wheel::checkScene(rt::Node& root) { root.at("nazad"); }

void Wheel::setupWheel() {
    wire(m_mc.screen().at("nazad"), "placeholderBack", [this] { m_mc.showScreen(ScreenId::Menu); });
    m_mc.setBackHandler([this] { m_mc.showScreen(ScreenId::Menu); });
}

}  // namespace hc
