/*
 * Builds the Russian wording of the house advert afresh on each call; runGame hands it to
 * DesktopStandIns.
 */
#include "shell/DesktopTexts.h"

namespace hc {

rt::HouseAdContent houseAdvert() {
    rt::HouseAdContent c;
    c.title = "Найди котиков!";
    c.badge = "54";
    c.text = "54 котика спрятались в уютной комнате. Найди их всех, собирай подсказки и открывай новые уровни!";
    c.button = "Играть бесплатно";
    c.countdown = "Реклама · ";
    return c;
}

}  // namespace hc
