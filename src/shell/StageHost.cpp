#include "shell/StageHost.h"

#include "runtime/Runtime.h"
#include "runtime/modules/ModuleNode.h"
#include "runtime/scene/TextNode.h"
#include "shell/InterstitialPacer.h"
#include "shell/MainController.h"
#include "shell/ModuleDownload.h"
#include "shell/Wiring.h"

namespace hc {

const StageMember kStageMembers[2] = {
    {ScreenId::StageOneHost, "fl_EnterFramejx", SharedKey::stage1},
    {ScreenId::StageTwoHost, "fl_EnterFramejx2", SharedKey::stage2},
};

StageHost::StageHost(MainController& mc, ModuleDownload& download, const StageMember& member)
    : m_mc(mc), m_download(download), m_member(member) {}

StageHost::~StageHost() = default;

void StageHost::checkScene(rt::Node& root) {
    as<rt::TextNode>(root.at(m_download.member().progressText));
}

void StageHost::setup() {
    rt::Node& root = m_mc.screen();
    // 1
    m_download.cancel();
    m_download.prepare();
    m_download.setProgressText(as<rt::TextNode>(root.at(m_download.member().progressText)).ref());
    m_download.setOnModule([this](rt::ModuleNode& loader) { keepLoader(loader); });
    // 2: only Downloaded loads the stored copy; Locked, Unlocked or anything else downloads.
    if (readNumber(*m_mc.m7o77, m_download.member().key) == 1)
        m_download.fl_Mous();
    else
        m_download.imp();
    // 3
    m_recc = 0;
    // 4
    m_mc.runtime().stage().addListener(rt::EventType::EnterFrame, m_member.watch, [this](rt::Event&) { watch(); });
    // The back key is the way out of a stage whose download or module failed.
    m_mc.setBackHandler([this] { leave(); });
}

void StageHost::watch() {
    rt::LocalStore& store = *m_mc.m7o77;
    if (readEquals(store, SharedKey::vb, "1000")) {
        writeNumber(store, SharedKey::vb, 3);
        paceInterstitial(m_recc, m_mc.platform().ads);  // rec1 on recc1 / rec3 on recc3
        m_mc.vibration.pulseByRule(store);
    }
    if (readEquals(store, SharedKey::ex, "1")) {
        writeNumber(store, SharedKey::ex, 3);
        m_mc.runtime().stage().removeListener(rt::EventType::EnterFrame, m_member.watch);
        // An Exit that comes while the download still runs must not load a stage over the menu.
        m_download.cancel();
        takeOffLoader();
        writeText(store, m_member.nextKey, StageState::Unlocked);
        m_mc.showScreen(ScreenId::Menu);
    }
}

void StageHost::keepLoader(rt::ModuleNode& loader) {
    takeOffLoader();
    m_loader = loader.ref();
}

void StageHost::takeOffLoader() {
    if (auto* loader = dynamic_cast<rt::ModuleNode*>(m_loader.get())) {
        loader->stop();
        m_mc.removeOverlay(*loader);
    }
    m_loader = {};
}

void StageHost::leave() {
    m_mc.runtime().stage().removeListener(rt::EventType::EnterFrame, m_member.watch);
    m_download.cancel();
    takeOffLoader();
    m_mc.showScreen(ScreenId::Menu);
}

}  // namespace hc
