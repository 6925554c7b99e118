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
    {ScreenId::StageOneHost, "stage1", "fl_EnterFramejx", SharedKey::stage1},
    {ScreenId::StageTwoHost, "stage2", "fl_EnterFramejx2", SharedKey::stage2},
};

StageHost::StageHost(MainController& mc, RunState& run, ModuleDownload& download, const StageMember& member)
    : Screen(member.screen, member.scene), m_mc(mc), m_run(run), m_download(download), m_member(member) {}

StageHost::~StageHost() = default;

void StageHost::checkScene(rt::Node& root) {
    as<rt::TextNode>(root.at(m_download.member().progressText));
}

void StageHost::setup() {
    rt::Node& root = m_mc.screen();
    // A download left from an earlier visit ends; the address, request,
    // stream and buffer are made anew, and progress shows on this visit's text.
    m_download.cancel();
    m_download.prepare();
    m_download.setProgressText(as<rt::TextNode>(root.at(m_download.member().progressText)).ref());
    m_download.setOnModule([this](rt::ModuleNode& loader) { keepLoader(loader); });
    // Only Downloaded loads the stored copy; Locked, Unlocked or anything else downloads.
    if (readNumber(m_run.sharedStore(), m_download.member().key) == 1)
        m_download.fl_Mous();
    else
        m_download.imp();
    // Ticks of an earlier visit do not count towards this visit's adverts.
    m_recc = 0;
    // The watch runs from the next frame, also while the download still runs.
    visit().listen(m_mc.runtime().stage(), rt::EventType::EnterFrame, m_member.watch, [this](rt::Event&) { watch(); });
}

void StageHost::watch() {
    rt::LocalStore& store = m_run.sharedStore();
    if (readEquals(store, SharedKey::vb, "1000")) {
        writeNumber(store, SharedKey::vb, 3);
        paceInterstitial(m_recc, m_mc.platform().ads);  // rec1 on recc1 / rec3 on recc3
        m_run.vibration.pulseByRule(store);
    }
    if (readEquals(store, SharedKey::ex, "1")) {
        writeNumber(store, SharedKey::ex, 3);
        writeText(store, m_member.nextKey, StageState::Unlocked);
        m_mc.showScreen(ScreenId::Menu);
    }
}

void StageHost::leave() {
    // The watch stops first. An Exit that comes while the download still runs
    // must not load a stage over the menu, and the stage's module goes with its host.
    visit().clear();
    m_download.cancel();
    takeOffLoader();
}

void StageHost::backKey() { m_mc.showScreen(ScreenId::Menu); }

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

}  // namespace hc
