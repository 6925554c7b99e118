#include "shell/Menu.h"

#include "runtime/Runtime.h"
#include "runtime/services/AdService.h"
#include "runtime/store/StoreManager.h"
#include "shell/MainController.h"
#include "shell/StageHosts.h"
#include "shell/Wiring.h"
#include "social/Social.h"
#include "social/WebSignIn.h"

namespace hc {

namespace {
// The six ways off the menu: one family, told apart by target.
struct Leaving {
    const char* control;
    const char* handler;
    ScreenId target;
};
constexpr Leaving LeavingHandlers[] = {
    {"faq", "fl_TapHandlerqaw", ScreenId::Help},
    {"mini/pkm", "fl_MouseClickHandlerpkm", ScreenId::Clicker},
    {"mini/kf", "fl_MouseClickHandlerpkmf", ScreenId::Wheel},
    {"igra/kot1", "fl_MouseClickHandlerpkmf1", ScreenId::CatSearch},
    {"igra/kot2", "fl_MouseClickHandlerj3k", ScreenId::StageOneHost},
    {"igra/kot3", "fl_MouseClickHandlerj3k3", ScreenId::StageTwoHost},
};
}  // namespace

void Menu::setupMenu() {
    rt::Node& root = m_mc.screen();
    m_view.emplace(root);
    MenuView& v = *m_view;
    rt::Stage& stage = m_mc.runtime().stage();
    Social& social = m_mc.social();

    // 1-2
    v.stre->hide();
    stage.setFullScreen(true);
    m_mc.lan = 1;
    // 3: without the native VK extension the set-up goes on without VK.
    social.initVk();
    // 4
    v.bb->hide();
    v.bb1->hide();
    v.bb3->hide();
    v.sou->hide();
    // 5
    m_mc.m7o77 = m_mc.platform().stores.open(SharedStoreName, SharedStorePath);
    rt::LocalStore& store = *m_mc.m7o77;
    // 6: the defaults, each with its own flush, the lock tests between them.
    if (writeDefault(store, SharedKey::nal, "3")) {
        v.stre->gotoAndStop(2);
        v.stre->show();
    }
    writeDefault(store, SharedKey::stage, StageState::Locked);
    if (readEquals(store, SharedKey::stage, "1") || readEquals(store, SharedKey::stage, "2"))
        v.igra->at("kkkk").hide();
    writeDefault(store, SharedKey::stage1, StageState::Locked);
    if (readEquals(store, SharedKey::stage1, "1") || readEquals(store, SharedKey::stage1, "2"))
        v.igra->at("kkkk1").hide();
    writeDefault(store, SharedKey::chatv, "0");
    writeDefault(store, SharedKey::score, "0");
    writeDefault(store, SharedKey::fac, "0");
    writeDefault(store, SharedKey::vk, "0");
    // 7
    social.restoreWebProfile();
    // 8
    writeDefault(store, SharedKey::zvuk, "1");
    if (writeDefault(store, SharedKey::vibra, "1")) {
        v.vbr->show();
        v.vbro->hide();
    }
    // 9
    const AppSettings& s = m_mc.settings();
    m_mc.FIREBASE_API_KEY = s.FIREBASE_API_KEY;
    m_mc.FIREBASE_CREATE_AUTH_URL = s.FIREBASE_CREATE_AUTH_URL + "?key=" + s.FIREBASE_API_KEY;
    m_mc.FIREBASE_VERIFY_ASSERTION_URL = s.FIREBASE_VERIFY_ASSERTION_URL + "?key=" + s.FIREBASE_API_KEY;
    m_mc.FIREBASE_REDIRECT_URL = s.FIREBASE_REDIRECT_URL;
    // 10-14: sign-in, VK panel, friends state and their controls.
    social.setupMenuSocial();
    // 15
    m_mc.my_sound3.emplace(m_mc.platform().audio, "SoundId3");
    // 16
    stage.addListener(rt::EventType::Activate, "fl_Activatet", [this](rt::Event&) { fl_Activatet(); });
    stage.addListener(rt::EventType::Deactivate, "fl_Deactivatet", [this](rt::Event&) { fl_Deactivatet(); });
    // 17-20: leaving handlers, the chat module, the vibrator, the game list.
    wireLeaving();
    m_mc.stageHosts().prepareChatDownload();
    wire(*v.gr, "fl_MouseClickHandlerj", [this] { m_mc.stageHosts().fl_MouseClickHandlerj(); });
    m_mc.vibration = Vibrator(&m_mc.platform().vibrator);
    wirePopups();
    // 21
    m_mc.bannerID = s.bannerID;
    m_mc.fullID = s.fullID;
    m_mc.videoID = s.videoID;
    // 22-23
    SoundToggle::repair(store);
    SoundToggle(*v.zv13, *v.zvv13).apply(store, m_mc.platform().audio);
    wireSettings();
    // 24
    m_mc.platform().ads.setUnitIds(m_mc.bannerID, m_mc.fullID);
    m_mc.platform().ads.prepareInterstitial();
    // 25
    if (m_mc.fl_TimerInstancennn) m_mc.fl_TimerInstancennn->stop();
    m_mc.fl_TimerInstancennn = m_mc.createTimer(1500, 1);
    m_mc.fl_TimerInstancennn->addListener(rt::EventType::Timer, "fl_TimerHandlernnn",
                                          [this](rt::Event&) { fl_TimerHandlernnn(); });
    m_mc.fl_TimerInstancennn->start();
    m_mc.setBackHandler([this] { m_mc.social().webSignIn().backKey(); });
    // 26
    if (readEquals(store, SharedKey::vibra, "0")) {
        v.vbr->hide();
        v.vbro->show();
    } else if (readEquals(store, SharedKey::vibra, "1")) {
        v.vbro->hide();
        v.vbr->show();
    }
}

void Menu::wireLeaving() {
    for (const Leaving& l : LeavingHandlers) {
        ScreenId target = l.target;
        wire(m_mc.screen().at(l.control), l.handler, [this, target] { leaveMenu(target); });
    }
}

void Menu::wirePopups() {
    MenuView& v = *m_view;
    rt::Node* igra = v.igra;
    rt::Node* mini = v.mini;
    wire(*v.igrap, "spivn2345778dkv13clp", [igra, mini] {
        igra->show();
        mini->hide();
    });
    igra->hide();
    wire(igra->at("cl"), "spivn2345778dkv13cl", [igra] { igra->hide(); });
    mini->hide();
    wire(mini->at("cl"), "spivn2345778dkv13clg", [mini] { mini->hide(); });
    wire(*v.kfy, "spivn2345778dkv13cl1", [igra, mini] {
        mini->show();
        igra->hide();
    });
}

void Menu::wireSettings() {
    MenuView& v = *m_view;
    rt::Node* on = v.zv13;
    rt::Node* off = v.zvv13;
    wire(*on, "spin2345778dkv13", [this, on, off] {
        SoundToggle(*on, *off).mute(*m_mc.m7o77, m_mc.platform().audio);
    });
    wire(*off, "spivn2345778dkv13", [this, on, off] {
        SoundToggle(*on, *off).unmute(*m_mc.m7o77, m_mc.platform().audio);
    });
    rt::Node* vbr = v.vbr;
    rt::Node* vbro = v.vbro;
    wire(*vbr, "spin2345778dkv13o", [this, vbr, vbro] {
        writeText(*m_mc.m7o77, SharedKey::vibra, "0");
        vbr->hide();
        vbro->show();
    });
    wire(*vbro, "spivn2345778dkv13v", [this, vbr, vbro] {
        writeText(*m_mc.m7o77, SharedKey::vibra, "1");
        vbro->hide();
        vbr->show();
    });
}

void Menu::startMusic() {
    m_mc.channel3 = m_mc.my_sound3->play(0, 50);
    m_mc.lan = 1;
}

void Menu::fl_TimerHandlernnn() {
    // The timer outlives neither the menu nor the foreground: leaving stops it,
    // and while the app is away (lan 0) the activation starts the music instead,
    // so there is one menu-music channel at most and only on the menu.
    if (m_mc.lan == 1 && !m_mc.channel3.valid()) startMusic();
    if (m_view) m_view->prel->hide();
}

void Menu::fl_Activatet() {
    MenuView& v = *m_view;
    Social& social = m_mc.social();
    if (!v.bb1->visible() && social.vkLoggedIn()) {
        v.nastr->show();
        v.kfc->hide();
        v.kvk->hide();
        social.prof();
    }
    if (m_mc.lan == 0) startMusic();
}

void Menu::fl_Deactivatet() {
    m_mc.lan = 0;
    m_mc.channel3.stop();
    m_mc.channel3 = {};
}

void Menu::leaveMenu(ScreenId target) {
    rt::Stage& stage = m_mc.runtime().stage();
    stage.removeListener(rt::EventType::Activate, "fl_Activatet");
    stage.removeListener(rt::EventType::Deactivate, "fl_Deactivatet");
    m_mc.channel3.stop();
    m_mc.channel3 = {};
    m_mc.fl_TimerInstancennn->stop();
    m_view.reset();
    m_mc.showScreen(target);
}

}  // namespace hc
