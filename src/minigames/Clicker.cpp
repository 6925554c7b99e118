// The clicker's set-up and the ways a visit ends or pauses: the exit, the
// background pause, the rewarded video and the sound pair.
#include "minigames/Clicker.h"

#include "minigames/ClickerShop.h"
#include "minigames/ClickerStore.h"
#include "runtime/Runtime.h"
#include "runtime/services/AdService.h"
#include "shell/MainController.h"
#include "shell/SharedStore.h"
#include "shell/Wiring.h"

namespace hc {

namespace {
std::shared_ptr<rt::Timer> replaceTimer(MainController& mc, std::shared_ptr<rt::Timer>& slot, double ms,
                                        const char* handler, std::function<void()> fn) {
    // A timer of an earlier visit would go on firing while the scheduler holds it.
    if (slot) slot->stop();
    slot = mc.createTimer(ms, 0);
    slot->addListener(rt::EventType::Timer, handler, [fn = std::move(fn)](rt::Event&) { fn(); });
    return slot;
}
}  // namespace

void Clicker::setupClicker() {
    rt::Node& root = m_mc.screen();
    m_view.emplace(root);
    ClickerView& v = *m_view;
    rt::Stage& stage = m_mc.runtime().stage();

    // 1: every effect rests on its blank frame until a tap plays it.
    for (int i = ClickerView::Effects - 1; i >= 0; --i) v.p[i]->gotoAndStop(51);
    // 2-3
    m_store = openMyVars(m_mc);
    rt::LocalStore& store = *m_store;
    writeFirstRun(store);
    // 4-5: the editor text of ss plus the saved score.
    sa = 0;
    sa1 = 0;
    v.ss->setText(std::to_string(addAmount(amountOfText(v.ss->text()), readAmount(store, ClickerKey::var1))));
    // 6
    replaceTimer(m_mc, fl_TimerInstance, 2000, "fl_TimerHandler", [this] { fl_TimerHandler(); })->start();
    // 7-8
    wire(*v.pnch1, "fl_MouseClickHandlerch1", [this] { fl_MouseClickHandlerch1(); });
    for (int i = 0; i < ClickerView::Upgrades; ++i) wire(*v.k[i], Upgrades[i].handler, [this, i] { buyUpgrade(i); });
    // 9
    replaceTimer(m_mc, fl_TimerInstance3, 10000, "fl_TimerHandler3", [this] { fl_TimerHandler3(); })->start();
    // 10
    for (int i = 0; i < ClickerView::Upgrades; ++i)
        v.kk[i]->setText(std::to_string(readAmount(store, Upgrades[i].levelKey)));
    // 11: regaining the foreground does nothing here.
    stage.addListener(rt::EventType::Deactivate, "fl_Deactivate1", [this](rt::Event&) { fl_Deactivate1(); });
    // 12
    v.pau->hide();
    v.aa->hide();
    wire(*v.aa, "fl_MouseClickHaaandler", [this] { fl_MouseClickHaaandler(); });
    // 13-14
    writeProgressDefaults(store);
    v.progres->setText(std::to_string(readAmount(store, ClickerKey::op)));
    // 15
    for (int i = 0; i < ClickerView::Decorations; ++i)
        wire(*v.w[i], Decorations[i].handler, [this, i] { buyDecoration(i); });
    // 16
    stage.addListener(rt::EventType::EnterFrame, "fl_EnterFrameHandler",
                      [this](rt::Event&) { fl_EnterFrameHandler(); });
    // 17
    replaceTimer(m_mc, ImgTimer, 24, "changeImg", [this] { changeImg(); })->start();
    // 18: dd at 100, the timer not started.
    ImgTimer7.create(m_mc, *v.rol, "changeImg7");
    // 19
    wire(*v.naz, "fl_MouseClickHandlerch1z", [this] { fl_MouseClickHandlerch1z(); });
    m_mc.setBackHandler([this] { fl_MouseClickHandlerch1z(); });
    // 20
    m_ads = &m_mc.platform().ads;
    wire(*v.koks, "spin2345778dks", [this] { spin2345778dks(); });
    wire(*v.kokss, "spin2345778dkss", [this] { spin2345778dkss(); });
    m_ads->addListener(rt::EventType::VideoReceived, "onVideoEvent1", [this](rt::Event&) { onVideoEvent1(); });
    // 21
    SoundToggle(*v.zv1, *v.zvv1).apply(sharedStore(m_mc), m_mc.platform().audio);
    wire(*v.zv1, "spin2345778dkv1", [this] { spin2345778dkv1(); });
    wire(*v.zvv1, "spivn2345778dkv1", [this] { spivn2345778dkv1(); });
}

void Clicker::saveShownScore() { writeText(*m_store, ClickerKey::var1, m_view->ss->text()); }

void Clicker::fl_MouseClickHandlerch1z() {
    if (!m_view) return;
    // The points earned since the last autosave are the player's too: keep
    // them before the screen goes.
    saveShownScore();
    ImgTimer7.stop();
    ImgTimer->stop();
    rt::Stage& stage = m_mc.runtime().stage();
    stage.removeListener(rt::EventType::EnterFrame, "fl_EnterFrameHandler");
    stage.removeListener(rt::EventType::Deactivate, "fl_Deactivate1");
    fl_TimerInstance3->stop();
    fl_TimerInstance->stop();
    m_ads->removeListener(rt::EventType::VideoReceived, "onVideoEvent1");
    m_view.reset();
    m_mc.showScreen(ScreenId::Menu);
}

void Clicker::fl_Deactivate1() {
    if (!m_view) return;
    // A phone may end a background app without a word: save first.
    saveShownScore();
    fl_TimerInstance->stop();
    m_view->pau->show();
    m_view->aa->show();
}

void Clicker::fl_MouseClickHaaandler() {
    fl_TimerInstance->start();
    m_view->aa->hide();
    m_view->pau->hide();
}

void Clicker::spin2345778dks() {
    m_view->koks->hide();
    m_view->kok1->hide();
    kkos();
}

void Clicker::spin2345778dkss() { spin2345778dks(); }

void Clicker::kkos() { m_ads->prepareVideo(m_mc.videoID); }

void Clicker::onVideoEvent1() {
    if (!m_view) return;
    m_ads->presentVideo();
    m_view->koks->show();
    m_view->kok1->show();
    // The prize goes onto the live score, so nothing earned since the last
    // save is lost, and the sum is saved at once.
    const Amount score = addAmount(amountOfText(m_view->ss->text()), VideoPrize);
    writeNumber(*m_store, ClickerKey::var1, score);
    m_view->ss->setText(std::to_string(score));
}

void Clicker::spin2345778dkv1() {
    SoundToggle(*m_view->zv1, *m_view->zvv1).mute(sharedStore(m_mc), m_mc.platform().audio);
}

void Clicker::spivn2345778dkv1() {
    SoundToggle(*m_view->zv1, *m_view->zvv1).unmute(sharedStore(m_mc), m_mc.platform().audio);
}

}  // namespace hc
