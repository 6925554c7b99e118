#include "shell/StageHosts.h"

#include "shell/MainController.h"

namespace hc {

void StageHosts::checkScene(ScreenId id, rt::Node& root) { root.at(id == ScreenId::StageOneHost ? "sta" : "sta2"); }

void StageHosts::prepareChatDownload() {}

void StageHosts::fl_MouseClickHandlerj() {}

void StageHosts::placeholderHost() {
    m_mc.setBackHandler([this] { m_mc.showScreen(ScreenId::Menu); });
}

void StageHosts::setupStageOneHost() { placeholderHost(); }

void StageHosts::setupStageTwoHost() { placeholderHost(); }

}  // namespace hc
