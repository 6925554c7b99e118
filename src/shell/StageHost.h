#pragma once
// One stage host (screen 6 for stage one, screen 7 for stage two): its set-up,
// the per-frame watch that answers the stage's Tick and Exit signals, and its pacing.
#include "runtime/scene/Node.h"
#include "shell/Screen.h"

namespace rt {
class ModuleNode;
}

namespace hc {

class MainController;
class ModuleDownload;
struct RunState;

// One row of the two hosts:
//   stage one: screen 6, watch fl_EnterFramejx,  pacing rec1 on recc1, loader1, Exit writes stage1 "2"
//   stage two: screen 7, watch fl_EnterFramejx2, pacing rec3 on recc3, loader2, Exit writes stage2 "2"
struct StageMember {
    ScreenId screen;
    const char* scene;    // the host's scene file
    const char* watch;    // per-frame listener name
    const char* nextKey;  // written "2" on Exit
};

extern const StageMember kStageMembers[2];

class StageHost : public Screen {
public:
    StageHost(MainController& mc, RunState& run, ModuleDownload& download, const StageMember& member);
    ~StageHost() override;

    // setupStageOneHost / setupStageTwoHost.
    void setup();
    // fl_EnterFramejx / fl_EnterFramejx2.
    void watch();

    void checkScene(rt::Node& root) override;
    void enter() override { setup(); }
    // The watch, the download and the module end with the visit.
    void leave() override;
    // The way out of a stage whose download or module failed.
    void backKey() override;

private:
    void keepLoader(rt::ModuleNode& loader);
    void takeOffLoader();

    MainController& m_mc;
    RunState& m_run;
    ModuleDownload& m_download;
    const StageMember& m_member;
    int m_recc = 0;        // recc1 / recc3
    rt::NodeRef m_loader;  // loader1 / loader2
};

}  // namespace hc
