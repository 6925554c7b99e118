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

    // The first-run notice waits for the defaults below; the menu always asks
    // for full screen, and the music is about to start.
    v.stre->hide();
    stage.setFullScreen(true);
    m_run.lan = 1;
    // Without the native VK extension the set-up goes on without VK.
    social.initVk();
    // No profile is shown until one is restored or VK reports a login.
    v.bb->hide();
    v.bb1->hide();
    v.bb3->hide();
    v.sou->hide();
    // Opened again on every entry: the one handle every other screen uses.
    m_run.m7o77 = m_mc.platform().stores.open(SharedStoreName, SharedStorePath);
    rt::LocalStore& store = *m_run.m7o77;
    // The defaults of a first run, each with its own flush, the lock tests
    // between them; only the entry that writes the hint balance shows the notice.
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
    // A web sign-in of an earlier run shows its stored profile.
    social.restoreWebProfile();
    // The sound and vibration settings of a first run; vibration starts on.
    writeDefault(store, SharedKey::zvuk, "1");
    if (writeDefault(store, SharedKey::vibra, "1")) {
        v.vbr->show();
        v.vbro->hide();
    }
    // The sign-in service's addresses carry the API key as their query.
    const AppSettings& s = m_mc.settings();
    m_run.FIREBASE_API_KEY = s.FIREBASE_API_KEY;
    m_run.FIREBASE_CREATE_AUTH_URL = s.FIREBASE_CREATE_AUTH_URL + "?key=" + s.FIREBASE_API_KEY;
    m_run.FIREBASE_VERIFY_ASSERTION_URL = s.FIREBASE_VERIFY_ASSERTION_URL + "?key=" + s.FIREBASE_API_KEY;
    m_run.FIREBASE_REDIRECT_URL = s.FIREBASE_REDIRECT_URL;
    // Sign-in, the VK panel, the friends state and their controls.
    social.setupMenuSocial(visit());
    // A new music object every entry.
    m_run.my_sound3.emplace(m_mc.platform().audio, "SoundId3");
    // The app's focus reaches the menu only while the menu is shown.
    visit().listen(stage, rt::EventType::Activate, "fl_Activatet", [this](rt::Event&) { fl_Activatet(); });
    visit().listen(stage, rt::EventType::Deactivate, "fl_Deactivatet", [this](rt::Event&) { fl_Deactivatet(); });
    // The ways off the menu, the chat module, the vibrator and the two popups.
    wireLeaving();
    m_mc.stageHosts().prepareChatDownload();
    wire(visit(), *v.gr, "fl_MouseClickHandlerj", [this] { m_mc.stageHosts().fl_MouseClickHandlerj(); });
    m_run.vibration = Vibrator(&m_mc.platform().vibrator);
    wirePopups();
    // The advert units, copied for the screens that show adverts.
    m_run.bannerID = s.bannerID;
    m_run.fullID = s.fullID;
    m_run.videoID = s.videoID;
    // The stored sound setting, mended when it reads "null", then shown and applied.
    SoundToggle::repair(store);
    SoundToggle(*v.zv13, *v.zvv13).apply(store, m_mc.platform().audio);
    wireSettings();
    // An interstitial is asked for on every entry, so one may be ready later.
    m_mc.platform().ads.setUnitIds(m_run.bannerID, m_run.fullID);
    m_mc.platform().ads.prepareInterstitial();
    // The music starts 1.5 s after every entry; the timer ends with the visit.
    m_run.fl_TimerInstancennn = visit().timer(m_mc.runtime().scheduler(), 1500, 1, "fl_TimerHandlernnn",
                                              [this] { fl_TimerHandlernnn(); });
    m_run.fl_TimerInstancennn->start();
    // The vibration marks follow the stored setting.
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
        wire(visit(), m_mc.screen().at(l.control), l.handler, [this, target] { leaveMenu(target); });
    }
}

void Menu::wirePopups() {
    MenuView& v = *m_view;
    rt::Node* igra = v.igra;
    rt::Node* mini = v.mini;
    wire(visit(), *v.igrap, "spivn2345778dkv13clp", [igra, mini] {
        igra->show();
        mini->hide();
    });
    igra->hide();
    wire(visit(), igra->at("cl"), "spivn2345778dkv13cl", [igra] { igra->hide(); });
    mini->hide();
    wire(visit(), mini->at("cl"), "spivn2345778dkv13clg", [mini] { mini->hide(); });
    wire(visit(), *v.kfy, "spivn2345778dkv13cl1", [igra, mini] {
        mini->show();
        igra->hide();
    });
}

void Menu::wireSettings() {
    MenuView& v = *m_view;
    rt::Node* on = v.zv13;
    rt::Node* off = v.zvv13;
    wire(visit(), *on, "spin2345778dkv13", [this, on, off] {
        SoundToggle(*on, *off).mute(m_run.sharedStore(), m_mc.platform().audio);
    });
    wire(visit(), *off, "spivn2345778dkv13", [this, on, off] {
        SoundToggle(*on, *off).unmute(m_run.sharedStore(), m_mc.platform().audio);
    });
    rt::Node* vbr = v.vbr;
    rt::Node* vbro = v.vbro;
    wire(visit(), *vbr, "spin2345778dkv13o", [this, vbr, vbro] {
        writeText(m_run.sharedStore(), SharedKey::vibra, "0");
        vbr->hide();
        vbro->show();
    });
    wire(visit(), *vbro, "spivn2345778dkv13v", [this, vbr, vbro] {
        writeText(m_run.sharedStore(), SharedKey::vibra, "1");
        vbro->hide();
        vbr->show();
    });
}

void Menu::startMusic() {
    m_run.channel3 = m_run.my_sound3->play(0, 50);
    m_run.lan = 1;
}

void Menu::fl_TimerHandlernnn() {
    // The timer outlives neither the menu nor the foreground: leaving ends it,
    // and while the app is away (lan 0) the activation starts the music instead,
    // so there is one menu-music channel at most and only on the menu.
    if (m_run.lan == 1 && !m_run.channel3.valid()) startMusic();
    if (!m_view) return;
    // Hidden for the rest of this visit (the next one builds the menu anew), so its
    // animation stops with it: a menu at rest has no frames to step.
    rt::Node& prel = *m_view->prel;
    prel.hide();
    prel.stop();
    for (const auto& c : prel.children()) c->stop();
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
    if (m_run.lan == 0) startMusic();
}

void Menu::fl_Deactivatet() {
    m_run.lan = 0;
    m_run.channel3.stop();
    m_run.channel3 = {};
}

void Menu::leaveMenu(ScreenId target) { m_mc.showScreen(target); }

void Menu::leave() {
    // The activation handlers and the start timer go first, so from here a
    // loss or return of the foreground never touches the menu music; then the
    // music stops (nothing to stop before it first started).
    visit().clear();
    m_run.channel3.stop();
    m_run.channel3 = {};
    m_view.reset();
}

void Menu::backKey() { m_mc.social().webSignIn().backKey(); }

}  // namespace hc
