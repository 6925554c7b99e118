// The wheel's set-up, its rewarded video, sound pair and exit.
#include "minigames/Wheel.h"

#include "minigames/Exchange.h"
#include "minigames/WheelPrizes.h"
#include "runtime/Runtime.h"
#include "runtime/services/AdService.h"
#include "runtime/store/StoreManager.h"
#include "shell/MainController.h"
#include "shell/SharedStore.h"
#include "shell/Wiring.h"

namespace hc {

void Wheel::setupWheel() {
    rt::Node& root = m_mc.screen();
    m_view.emplace(root);
    WheelView& v = *m_view;

    // The wheel's own store; only the balance is tested for a first run, which
    // then gets 100 spins' worth and eight empty counters.
    m7o = m_mc.platform().stores.open(WheelStoreName);
    rt::LocalStore& store = *m7o;
    if (!store.get(WheelBalanceKey)) {
        writeText(store, WheelBalanceKey, "100");
        v.bak->setText("100");
        for (int i = 1; i <= WheelView::Counters; ++i) store.set("b" + std::to_string(i), rt::StoreValue::text("0"));
        store.flush();
    } else {
        v.bak->setText(std::to_string(readAmount(store, WheelBalanceKey)));
    }
    for (int i = 1; i <= WheelView::Counters; ++i) {
        const std::string key = "b" + std::to_string(i);
        v.shownFor(key).setText(std::to_string(readAmount(store, key)));
    }
    // The result line shows on its own background.
    v.txtCount->setBackground(true);
    // The spin's motion, made (which puts the arrow at 0) and stopped at once,
    // so nothing turns before a spin.
    tw = visit().tween(m_mc.runtime().tweens(), *v.mcArrow, "rotation", rt::Easing::StrongEaseOut, 0, 360,
                       SpinSeconds);
    tw->stop();
    visit().listen(*tw, rt::EventType::MotionFinish, "spinStopped", [this](rt::Event&) { spinStopped(); });
    // The spin button.
    wire(visit(), *v.mcc, "spin", [this] { spin(); });
    // The arrow's short squeeze after a stop, not started.
    fl_Tir = visit().timer(m_mc.runtime().scheduler(), 100, 1, "fl_Tikr", [this] { fl_Tikr(); });
    // The exchange message: dds at 100, its timer not started.
    ImgTimer7s.create(visit(), m_mc.runtime().scheduler(), *v.rols, "changeImg7s");
    // The eight exchanges.
    for (int i = 0; i < WheelView::Counters; ++i)
        wire(visit(), *v.p[i], Exchanges[i].handler, [this, i] { exchange(i); });
    // The way back to the menu.
    wire(visit(), *v.nazad, "spin2345778d", [this] { spin2345778d(); });
    // The rewarded video: both buttons ask for one; a received one pays.
    m_ads = &m_mc.platform().ads;
    wire(visit(), *v.kok, "spin2345778dk", [this] { spin2345778dk(); });
    wire(visit(), *v.kok1, "spin2345778dk11", [this] { spin2345778dk11(); });
    visit().listen(*m_ads, rt::EventType::VideoReceived, "onVideoEvent", [this](rt::Event&) { onVideoEvent(); });
    // The sound icons follow the stored setting.
    SoundToggle(*v.zv, *v.zvv).apply(m_run.sharedStore(), m_mc.platform().audio);
    wire(visit(), *v.zv, "spin2345778dkv", [this] { spin2345778dkv(); });
    wire(visit(), *v.zvv, "spivn2345778dkv", [this] { spivn2345778dkv(); });
}

void Wheel::kko() {
    m_ads->prepareVideo(m_run.videoID);
    m_view->kokChild->hide();
    m_view->kok1->hide();
    m_view->mcc->hide();
}

void Wheel::onVideoEvent() {
    if (!m_view) return;
    m_ads->presentVideo();
    const Amount balance = addAmount(readAmount(*m7o, WheelBalanceKey), VideoSpins);
    writeNumber(*m7o, WheelBalanceKey, balance);
    m_view->bak->setText(std::to_string(balance));
    m_view->kokChild->show();
    m_view->kok1->show();
    m_view->mcc->show();
}

void Wheel::spin2345778d() {
    if (!m_view) return;
    m_mc.showScreen(ScreenId::Menu);
}

void Wheel::leave() {
    // A spin under way is abandoned with the visit: its prize is never paid
    // and its 10 stay spent. The arrow the squeeze would restore goes with the
    // screen, and a video received from now on pays no other screen.
    visit().clear();
    m_view.reset();
}

void Wheel::spin2345778dkv() {
    SoundToggle(*m_view->zv, *m_view->zvv).mute(m_run.sharedStore(), m_mc.platform().audio);
}

void Wheel::spivn2345778dkv() {
    SoundToggle(*m_view->zv, *m_view->zvv).unmute(m_run.sharedStore(), m_mc.platform().audio);
}

}  // namespace hc
