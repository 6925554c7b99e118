// The clicker's shop: upgrades, decorations, the tree's progress and look.
#include "minigames/ClickerShop.h"

#include "minigames/Clicker.h"
#include "shell/SharedStore.h"

namespace hc {

int elkaFrameFor(long long p) {
    // Each bound belongs to the lower frame: 50 still gives 2 and 51 gives 3. Zero or a negative
    // progress gives 1.
    if (p <= 5) return 1;
    if (p <= 50) return 2;
    if (p <= 100) return 3;
    if (p <= 150) return 4;
    return 5;
}

int labelFor(int sa) { return sa >= 1 && sa <= ClickerView::Labels ? sa : 0; }

// Only even counts play, so every second tap has an effect: 2 gives clip 2, 3 gives none, 36 gives
// clip 19.
int effectFor(int sa1) {
    if (sa1 < 2 || sa1 > 2 * (ClickerView::Effects - 1) || sa1 % 2 != 0) return 0;
    return sa1 / 2 + 1;
}

void Clicker::buyUpgrade(int index) {
    const Upgrade& u = Upgrades[index];
    ClickerView& v = *m_view;
    rt::LocalStore& store = *m_store;
    const Amount shown = amountOfText(v.ss->text());
    // The price alone is not enough: at 1000 points k1 is refused, at 1001 it is bought and 1
    // point remains.
    if (shown > u.price) {
        const Amount left = addAmount(shown, -static_cast<long long>(u.price));
        v.ss->setText(std::to_string(left));
        writeText(store, ClickerKey::var1, v.ss->text());
        const Amount level = addAmount(readAmount(store, u.levelKey), 1);
        store.set(u.levelKey, rt::StoreValue::number(level));
        v.kk[index]->setText(std::to_string(level));
        // Flushed once the reduced score and the raised level are both written, so the payment and
        // its level go out together.
        store.flush();
        v.rol->gotoAndStop(3);
    } else {
        v.rol->gotoAndStop(2);
    }
    ImgTimer7.start();
}

void Clicker::buyDecoration(int index) {
    const Decoration& d = Decorations[index];
    ClickerView& v = *m_view;
    const Amount shown = amountOfText(v.ss->text());
    // Stricter than for upgrades: w4 at 5000 needs 5002 points, which leaves 2.
    if (shown > addAmount(d.price, 1)) {
        v.muc1->gotoAndPlay(2);
        v.ss->setText(std::to_string(addAmount(shown, -static_cast<long long>(d.price))));
        writeText(*m_store, ClickerKey::var1, v.ss->text());
        // Must come before onComp(), which takes the amount to add from this text.
        v.uu->setText(d.amount);
        onComp();
        v.rol->gotoAndStop(3);
    } else {
        v.rol->gotoAndStop(2);
    }
    ImgTimer7.start();
}

void Clicker::onComp() {
    ClickerView& v = *m_view;
    const Amount op = addAmount(readAmount(*m_store, ClickerKey::op), amountOfText(v.uu->text()));
    writeNumber(*m_store, ClickerKey::op, op);
    // The per-frame handler picks the tree's frame from this text: progress 48 plus 7 shows 55 and
    // moves the tree from frame 2 to 3.
    v.progres->setText(std::to_string(op));
}

void Clicker::fl_EnterFrameHandler() {
    // Set on every display frame, also when it has not changed.
    if (m_view) m_view->elka->gotoAndStop(elkaFrameFor(amountOfText(m_view->progres->text())));
}

}  // namespace hc
