#include "minigames/Clicker.h"

#include "shell/MainController.h"
#include "shell/Wiring.h"

namespace hc {

void Clicker::checkScene(rt::Node& root) { root.at("naz"); }

void Clicker::setupClicker() {
    wire(m_mc.screen().at("naz"), "placeholderBack", [this] { m_mc.showScreen(ScreenId::Menu); });
    m_mc.setBackHandler([this] { m_mc.showScreen(ScreenId::Menu); });
}

}  // namespace hc
