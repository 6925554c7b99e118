// The wheel's exchange: ten of one collectible for one hint of the cat search.
#include "minigames/Exchange.h"

#include <algorithm>

#include "minigames/Wheel.h"
#include "shell/MainController.h"
#include "shell/SharedStore.h"

namespace hc {

void Wheel::exchange(int row) {
    const ExchangeRow& x = Exchanges[row];
    WheelView& v = *m_view;
    rt::TextNode& shown = v.shownFor(x.counter);
    if (amountOfText(shown.text()) > ExchangePrice - 1) {
        // The shown and the stored count agree; should they ever not, no
        // counter goes below 0.
        const Amount left = std::max<Amount>(0, addAmount(readAmount(*m7o, x.counter), -ExchangePrice));
        shown.setText(std::to_string(left));
        writeText(*m7o, x.counter, shown.text());
        rt::LocalStore& shared = m_run.sharedStore();
        writeNumber(shared, SharedKey::nal, addAmount(readAmount(shared, SharedKey::nal), 1));
        v.rols->gotoAndStop(3);
    } else {
        v.rols->gotoAndStop(2);
    }
    ImgTimer7s.start();
}

}  // namespace hc
