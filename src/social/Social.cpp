#include "social/Social.h"

#include "shell/MainController.h"
#include "shell/Menu.h"
#include "social/Friends.h"
#include "social/VkPanel.h"
#include "social/VkProfile.h"
#include "social/WebSignIn.h"
#include "vkbridge/VK.h"

namespace hc {

Social::Social(MainController& mc, RunState& run)
    : m_mc(mc),
      m_run(run),
      m_webSignIn(std::make_unique<WebSignIn>(mc, run)),
      m_vkProfile(std::make_unique<VkProfile>(mc)),
      m_vkPanel(std::make_unique<VkPanel>(mc)),
      m_friends(std::make_unique<Friends>(mc, run)) {}

Social::~Social() = default;

void Social::initVk() {
    // Without the native VK extension the game runs on without VK: VK then
    // reports no login anywhere and its requests get no answer.
    try {
        VK::init(m_mc.platform().extensions, m_mc.settings().vkAppId);
    } catch (const VKError&) {
    }
}

void Social::restoreWebProfile() {
    MenuView* v = m_mc.menu().view();
    rt::LocalStore& store = m_run.sharedStore();
    if (readNumber(store, SharedKey::fac) != 1) return;
    v->bb->show();
    v->bb1->show();
    v->sou->show();
    v->kfc->hide();
    v->kvk->hide();
    v->bb->setText(rt::toText(store.get(SharedKey::name)));
    v->bb1->setText(rt::toText(store.get(SharedKey::score)));
    v->user_photoz->setSource(rt::toText(store.get(SharedKey::ph)));
}

void Social::setupMenuSocial(rt::Scope& visit) {
    MenuView& v = *m_mc.menu().view();
    // The web sign-in's button and the VK sign-in; the panel's opener shows
    // only while VK reports a login.
    m_webSignIn->wire(v, visit);
    v.nastr->hide();
    m_vkProfile->wire(v, visit);
    // A VK login that stands already shows its profile in place of both
    // sign-in buttons, and asks VK for it afresh.
    if (vkLoggedIn()) {
        v.nastr->show();
        v.kfc->hide();
        v.kvk->hide();
        v.bb->show();
        v.bb1->show();
        v.bb3->show();
        v.sou->show();
        prof();
    }
    // Every visit starts with the VK panel and its friends sub-panel closed.
    v.nastro->hide();
    m_vkPanel->wireClose(v, visit);
    v.oo->hide();
    m_friends->wireFetch(v, visit);
    // No friends list yet this visit: the lists, the page positions and the
    // one-request mark start afresh.
    m_friends->reset();
    m_friends->wireSlots(v, visit);
    // The fixed recipient comes from the settings on every entry.
    m_run.idtt = m_mc.settings().idtt;
    m_friends->wireRequest(v, visit);
    m_friends->wirePagers(v, visit);
    m_vkPanel->wireLinks(v, visit);
}

bool Social::vkLoggedIn() {
    return VK::isLoggedIn();
}

void Social::prof() {
    m_vkProfile->prof();
}

}  // namespace hc
