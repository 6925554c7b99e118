#include "social/Social.h"

#include "shell/MainController.h"
#include "shell/Menu.h"
#include "runtime/core/Log.h"
#include "vkbridge/VK.h"

namespace hc {

void Social::initVk() {
    // Without the native VK extension the game runs on without VK.
    try {
        VK::init(m_mc.settings().vkAppId);
    } catch (const std::exception& e) {
        (void)e;
    }
}

void Social::restoreWebProfile() {
    MenuView* v = m_mc.menu().view();
    rt::LocalStore& store = *m_mc.m7o77;
    if (readNumber(store, SharedKey::fac) != 1) return;
    v->bb->show();
    v->bb1->show();
    v->sou->show();
    v->kfc->hide();
    v->kvk->hide();
    auto text = [&](const char* key) {
        auto value = store.get(key);
        if (!value) return std::string();
        return value->isText() ? value->asText() : std::to_string(value->asNumber());
    };
    v->bb->setText(text(SharedKey::name));
    v->bb1->setText(text(SharedKey::score));
    v->user_photoz->setSource(text(SharedKey::ph));
}

void Social::setupMenuSocial() {
    MenuView* v = m_mc.menu().view();
    v->nastr->hide();
    v->nastro->hide();
    v->oo->hide();
    m_mc.idtt = m_mc.settings().idtt;
    if (vkLoggedIn()) {
        v->nastr->show();
        v->kfc->hide();
        v->kvk->hide();
        v->bb->show();
        v->bb1->show();
        v->bb3->show();
        v->sou->show();
        prof();
    }
}

bool Social::vkLoggedIn() { return VK::isLoggedIn(); }

void Social::prof() {}

}  // namespace hc
