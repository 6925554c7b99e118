#pragma once
// The chat module and the two extra stages: download, verification, storage,
// loading, and the two stage hosts (screens 6 and 7) with their signals.
#include "runtime/scene/Node.h"
#include "shell/ScreenId.h"

namespace hc {

class MainController;

class StageHosts {
public:
    explicit StageHosts(MainController& mc) : m_mc(mc) {}
    void checkScene(ScreenId id, rt::Node& root);
    void prepareChatDownload();
    void fl_MouseClickHandlerj();
    void setupStageOneHost();
    void setupStageTwoHost();

private:
    void placeholderHost();
    MainController& m_mc;
};

}  // namespace hc
