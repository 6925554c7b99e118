// A spin of the wheel: the paid start with its two draws, the stop with its
// prize, and the arrow's short squeeze after it.
#include "minigames/Wheel.h"
#include "minigames/WheelPrizes.h"
#include "runtime/core/Random.h"
#include "shell/MainController.h"
#include "shell/SharedStore.h"
#include "shell/Wiring.h"

namespace hc {

namespace {
constexpr rt::Color Spinning{0xFF, 0x99, 0x99, 0xFF};
constexpr rt::Color Stopped{0xFF, 0xFF, 0xFF, 0xFF};
}  // namespace

void Wheel::spin() {
    WheelView& v = *m_view;
    rt::LocalStore& store = *m7o;
    const Amount balance = readAmount(store, WheelBalanceKey);
    if (balance <= SpinCost - 1) {
        kko();
        return;
    }
    // Persisted by the next flush of the store (a prize, an exchange, a video).
    const Amount left = addAmount(balance, -SpinCost);
    store.set(WheelBalanceKey, rt::StoreValue::number(left));
    v.bak->setText(std::to_string(left));
    rt::Random& random = m_mc.platform().random;
    const int turns = drawTurns(random.next());
    randomnumber = drawOutcome(random.next());
    v.mcArrow->removeListener(rt::EventType::Tap, "spin");
    v.mic->gotoAndPlay(2);
    v.txtCount->setText("Spinning...");
    v.txtCount->setBackgroundColor(Spinning);
    // From the present angle, so a spin tapped during a turn takes it over.
    tw->setBegin(v.mcArrow->rotation());
    tw->setFinish(finishAngle(turns, randomnumber));
    tw->start();
}

void Wheel::spinStopped() {
    if (!m_view) return;
    WheelView& v = *m_view;
    fl_Tir->start();
    v.mcArrow->setScaleX(0.9);
    v.mcArrow->setScaleY(0.9);
    v.txtCount->setBackgroundColor(Stopped);
    v.txtCount->setText(std::to_string(randomnumber));
    wire(visit(), *v.mcArrow, "spin", [this] { spin(); });
    pay(v.txtCount->text());
}

void Wheel::pay(const std::string& resultText) {
    const Prize* prize = prizeFor(resultText);
    if (!prize || prize->kind == Prize::Nothing) return;
    const Amount value = prize->kind == Prize::SetZero ? 0 : addAmount(readAmount(*m7o, prize->key), prize->amount);
    rt::TextNode& shown = m_view->shownFor(prize->key);
    shown.setText(std::to_string(value));
    writeText(*m7o, prize->key, shown.text());
}

void Wheel::fl_Tikr() {
    if (!m_view) return;
    m_view->mcArrow->setScaleX(1);
    m_view->mcArrow->setScaleY(1);
}

}  // namespace hc
