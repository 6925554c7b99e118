#include "shell/StageHosts.h"

#include "runtime/Runtime.h"
#include "runtime/modules/ModuleHost.h"
#include "runtime/modules/ModuleNode.h"
#include "shell/MainController.h"
#include "shell/ModuleDownload.h"
#include "shell/StageHost.h"

namespace hc {

StageHosts::StageHosts(MainController& mc, RunState& run) : m_mc(mc), m_run(run) {
    rt::Platform& p = mc.platform();
    m_modules = std::make_unique<rt::ModuleHost>(p.runtime, p.stores, p.random);
    // The stages talk to their hosts through the shared store, and only through it.
    m_modules->allowStore(SharedStoreName, SharedStorePath);
    for (const ModuleMember& m : kModuleMembers)
        m_downloads.push_back(std::make_unique<ModuleDownload>(mc, run, *m_modules, m));
    m_downloads[ChatModule]->setOnModule([this](rt::ModuleNode& chat) { keepChat(chat); });
    m_hosts.push_back(std::make_unique<StageHost>(mc, run, *m_downloads[StageOneModule], kStageMembers[0]));
    m_hosts.push_back(std::make_unique<StageHost>(mc, run, *m_downloads[StageTwoModule], kStageMembers[1]));
}

StageHosts::~StageHosts() = default;

StageHost& StageHosts::host(ScreenId id) {
    return *m_hosts[id == ScreenId::StageOneHost ? 0 : 1];
}

void StageHosts::prepareChatDownload() {
    m_downloads[ChatModule]->prepare();
}

void StageHosts::fl_MouseClickHandlerj() {
    ModuleDownload& chat = *m_downloads[ChatModule];
    // A tap while the chat download runs starts nothing more.
    if (chat.downloading()) return;
    if (readNumber(m_run.sharedStore(), SharedKey::chatv) == 1)
        chat.fl_Mous();
    else
        chat.imp();
}

void StageHosts::keepChat(rt::ModuleNode& chat) {
    std::erase_if(m_chats, [](const rt::NodeRef& r) { return !r; });
    while (m_chats.size() >= MaxChatModules) {
        if (auto* oldest = dynamic_cast<rt::ModuleNode*>(m_chats.front().get())) {
            oldest->stop();
            m_mc.removeOverlay(*oldest);
        }
        m_chats.erase(m_chats.begin());
    }
    m_chats.push_back(chat.ref());
}

}  // namespace hc
