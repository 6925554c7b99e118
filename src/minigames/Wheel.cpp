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

    // 1-2: only the balance is tested for a first run.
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
    // 3
    v.txtCount->setBackground(true);
    // 4: made (which puts the arrow at 0) and stopped at once, so nothing turns before a spin.
    tw = m_mc.runtime().tweens().tween(*v.mcArrow, "rotation", rt::Easing::StrongEaseOut, 0, 360, SpinSeconds);
    tw->stop();
    tw->addListener(rt::EventType::MotionFinish, "spinStopped", [this](rt::Event&) { spinStopped(); });
    // 5
    wire(*v.mcc, "spin", [this] { spin(); });
    // 6
    if (fl_Tir) fl_Tir->stop();
    fl_Tir = m_mc.createTimer(100, 1);
    fl_Tir->addListener(rt::EventType::Timer, "fl_Tikr", [this](rt::Event&) { fl_Tikr(); });
    // 7: dds at 100, the timer not started.
    ImgTimer7s.create(m_mc, *v.rols, "changeImg7s");
    // 8
    for (int i = 0; i < WheelView::Counters; ++i) wire(*v.p[i], Exchanges[i].handler, [this, i] { exchange(i); });
    // 9
    wire(*v.nazad, "spin2345778d", [this] { spin2345778d(); });
    m_mc.setBackHandler([this] { spin2345778d(); });
    // 10
    m_ads = &m_mc.platform().ads;
    wire(*v.kok, "spin2345778dk", [this] { spin2345778dk(); });
    wire(*v.kok1, "spin2345778dk11", [this] { spin2345778dk11(); });
    m_ads->addListener(rt::EventType::VideoReceived, "onVideoEvent", [this](rt::Event&) { onVideoEvent(); });
    // 11
    SoundToggle(*v.zv, *v.zvv).apply(sharedStore(m_mc), m_mc.platform().audio);
    wire(*v.zv, "spin2345778dkv", [this] { spin2345778dkv(); });
    wire(*v.zvv, "spivn2345778dkv", [this] { spivn2345778dkv(); });
}

void Wheel::kko() {
    m_ads->prepareVideo(m_mc.videoID);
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
    ImgTimer7s.stop();
    // A spin under way is abandoned: its prize is never paid and its 10 stay spent.
    tw->removeListener(rt::EventType::MotionFinish, "spinStopped");
    m_ads->removeListener(rt::EventType::VideoReceived, "onVideoEvent");
    // The arrow it would restore goes with the screen.
    fl_Tir->stop();
    m_view.reset();
    m_mc.showScreen(ScreenId::Menu);
}

void Wheel::spin2345778dkv() { SoundToggle(*m_view->zv, *m_view->zvv).mute(sharedStore(m_mc), m_mc.platform().audio); }

void Wheel::spivn2345778dkv() {
    SoundToggle(*m_view->zv, *m_view->zvv).unmute(sharedStore(m_mc), m_mc.platform().audio);
}

}  // namespace hc
