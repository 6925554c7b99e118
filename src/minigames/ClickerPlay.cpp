// The clicker while it runs: the income tick, the tap with its labels and
// effects, the pump and the autosave.
#include <iterator>

#include "minigames/Clicker.h"
#include "minigames/ClickerShop.h"
#include "shell/SharedStore.h"

namespace hc {

void Clicker::fl_TimerHandler() {
    if (!m_view) return;
    tat = weightedSum(*m_store, IncomeWeights, static_cast<int>(std::size(IncomeWeights)));
    // The label names one tick's amount, and a tick comes every 2 seconds.
    m_view->sec->setText(std::to_string(addAmount(tat, 1)) + "/sec");
    m_view->ss->setText(std::to_string(addAmount(amountOfText(m_view->ss->text()), addAmount(tat, 1))));
}

void Clicker::fl_MouseClickHandlerch1() {
    ClickerView& v = *m_view;
    v.muc->gotoAndPlay(2);
    // Each step stops at the last frame, so a tap never runs the pump past 48.
    for (int i = 0; i < 21; ++i) v.nasos->nextFrame();
    tat1 = weightedSum(*m_store, TapWeights, static_cast<int>(std::size(TapWeights)));
    const std::string label = "+" + std::to_string(addAmount(tat1, 1));
    for (rt::TextNode* t : v.zz1) t->setText(label);
    ++sa;
    ++sa1;
    v.ss->setText(std::to_string(addAmount(amountOfText(v.ss->text()), addAmount(tat1, TapPoints))));
    if (int k = labelFor(sa)) v.a[k - 1]->gotoAndPlay(1);
    if (sa >= ClickerView::Labels) sa = 0;
    if (int j = effectFor(sa1)) v.p[j - 1]->gotoAndPlay(1);
    if (sa1 >= 2 * (ClickerView::Effects - 1)) sa1 = 0;
}

void Clicker::changeImg() {
    if (!m_view) return;
    rt::Node& nasos = *m_view->nasos;
    nasos.nextFrame();
    nasos.setScaleX(1);
    nasos.setScaleY(1);
    if (nasos.currentFrame() == 48) nasos.gotoAndStop(1);
}

void Clicker::fl_TimerHandler3() {
    if (!m_view) return;
    saveShownScore();
}

}  // namespace hc
