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

void Clicker::setupClicker() {
    rt::Node& root = m_mc.screen();
    m_view.emplace(root);
    ClickerView& v = *m_view;
    rt::Stage& stage = m_mc.runtime().stage();
    rt::Scheduler& scheduler = m_mc.runtime().scheduler();

    // Every effect rests on its blank frame until a tap plays it.
    for (int i = ClickerView::Effects - 1; i >= 0; --i) v.p[i]->gotoAndStop(51);
    // The clicker's own store, with a new player's defaults on the first run.
    m_store = openMyVars(m_mc);
    rt::LocalStore& store = *m_store;
    writeFirstRun(store);
    // The tap cycles start over; the shown score is the editor text of ss plus the saved score.
    sa = 0;
    sa1 = 0;
    v.ss->setText(std::to_string(addAmount(amountOfText(v.ss->text()), readAmount(store, ClickerKey::var1))));
    // The income, every 2 seconds from now.
    fl_TimerInstance = visit().timer(scheduler, 2000, 0, "fl_TimerHandler", [this] { fl_TimerHandler(); });
    fl_TimerInstance->start();
    // The tap target and the three upgrades.
    wire(visit(), *v.pnch1, "fl_MouseClickHandlerch1", [this] { fl_MouseClickHandlerch1(); });
    for (int i = 0; i < ClickerView::Upgrades; ++i)
        wire(visit(), *v.k[i], Upgrades[i].handler, [this, i] { buyUpgrade(i); });
    // The autosave, every 10 seconds.
    fl_TimerInstance3 = visit().timer(scheduler, 10000, 0, "fl_TimerHandler3", [this] { fl_TimerHandler3(); });
    fl_TimerInstance3->start();
    // Each upgrade shows its stored level.
    for (int i = 0; i < ClickerView::Upgrades; ++i)
        v.kk[i]->setText(std::to_string(readAmount(store, Upgrades[i].levelKey)));
    // Losing the foreground pauses the income; regaining it does nothing here.
    visit().listen(stage, rt::EventType::Deactivate, "fl_Deactivate1", [this](rt::Event&) { fl_Deactivate1(); });
    // The pause card and its resume button wait for a deactivation.
    v.pau->hide();
    v.aa->hide();
    wire(visit(), *v.aa, "fl_MouseClickHaaandler", [this] { fl_MouseClickHaaandler(); });
    // The tree's progress, with its own defaults apart from the first run's.
    writeProgressDefaults(store);
    v.progres->setText(std::to_string(readAmount(store, ClickerKey::op)));
    // The four decorations.
    for (int i = 0; i < ClickerView::Decorations; ++i)
        wire(visit(), *v.w[i], Decorations[i].handler, [this, i] { buyDecoration(i); });
    // The tree's look follows the progress on every frame.
    visit().listen(stage, rt::EventType::EnterFrame, "fl_EnterFrameHandler",
                   [this](rt::Event&) { fl_EnterFrameHandler(); });
    // The pump runs on its own, every 24 ms.
    ImgTimer = visit().timer(scheduler, 24, 0, "changeImg", [this] { changeImg(); });
    ImgTimer->start();
    // The buy message: dd at 100, its timer not started.
    ImgTimer7.create(visit(), scheduler, *v.rol, "changeImg7");
    // The way back to the menu.
    wire(visit(), *v.naz, "fl_MouseClickHandlerch1z", [this] { fl_MouseClickHandlerch1z(); });
    // The rewarded video: both buttons ask for one; a received one pays.
    m_ads = &m_mc.platform().ads;
    wire(visit(), *v.koks, "spin2345778dks", [this] { spin2345778dks(); });
    wire(visit(), *v.kokss, "spin2345778dkss", [this] { spin2345778dkss(); });
    visit().listen(*m_ads, rt::EventType::VideoReceived, "onVideoEvent1", [this](rt::Event&) { onVideoEvent1(); });
    // The sound icons follow the stored setting.
    SoundToggle(*v.zv1, *v.zvv1).apply(m_run.sharedStore(), m_mc.platform().audio);
    wire(visit(), *v.zv1, "spin2345778dkv1", [this] { spin2345778dkv1(); });
    wire(visit(), *v.zvv1, "spivn2345778dkv1", [this] { spivn2345778dkv1(); });
}

void Clicker::saveShownScore() { writeText(*m_store, ClickerKey::var1, m_view->ss->text()); }

void Clicker::fl_MouseClickHandlerch1z() {
    if (!m_view) return;
    // The points earned since the last autosave are the player's too: keep
    // them before the screen goes.
    saveShownScore();
    m_mc.showScreen(ScreenId::Menu);
}

void Clicker::leave() {
    // The message, the pump, the per-frame and deactivate handlers, the
    // autosave, the income and the video listener all end with the visit.
    visit().clear();
    m_view.reset();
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

void Clicker::kkos() { m_ads->prepareVideo(m_run.videoID); }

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
    SoundToggle(*m_view->zv1, *m_view->zvv1).mute(m_run.sharedStore(), m_mc.platform().audio);
}

void Clicker::spivn2345778dkv1() {
    SoundToggle(*m_view->zv1, *m_view->zvv1).unmute(m_run.sharedStore(), m_mc.platform().audio);
}

}  // namespace hc
