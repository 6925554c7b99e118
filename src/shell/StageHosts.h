#pragma once
// The chat module and the two extra stages: the chat button on the menu and the
// two stage hosts (screens 6 and 7), over one module loader and one download family.
#include <memory>
#include <vector>

#include "runtime/scene/Node.h"
#include "shell/ScreenId.h"

namespace rt {
class ModuleHost;
class ModuleNode;
}  // namespace rt

namespace hc {

class MainController;
class ModuleDownload;
class StageHost;
struct RunState;

class StageHosts {
public:
    StageHosts(MainController& mc, RunState& run);
    ~StageHosts();

    // Screen 6 or 7.
    StageHost& host(ScreenId id);
    // Called by setupMenu: the chat module's download objects made anew.
    void prepareChatDownload();
    // The tap on `gr`.
    void fl_MouseClickHandlerj();

    // Chat modules are never taken off; beyond this many the oldest goes, so
    // tapping the button cannot fill the memory.
    static constexpr size_t MaxChatModules = 16;

private:
    void keepChat(rt::ModuleNode& chat);

    MainController& m_mc;
    RunState& m_run;
    // The module loader: built from the platform's runtime, stores and random source.
    std::unique_ptr<rt::ModuleHost> m_modules;
    std::vector<std::unique_ptr<ModuleDownload>> m_downloads;  // chat, stage one, stage two
    std::vector<std::unique_ptr<StageHost>> m_hosts;           // stage one, stage two
    std::vector<rt::NodeRef> m_chats;
};

}  // namespace hc
