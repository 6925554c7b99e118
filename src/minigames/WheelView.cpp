/*
 * Resolves the wheel's nodes once into raw pointers, usable only while the scene lives, and maps a
 * store key to the text that displays it, so prizes and exchanges update the matching counter.
 */
#include "minigames/WheelView.h"

#include <stdexcept>
#include <string>

#include "shell/Wiring.h"

namespace hc {

WheelView::WheelView(rt::Node& r)
    : bak(&as<rt::TextNode>(r.at("bak"))),
      txtCount(&as<rt::TextNode>(r.at("txtCount"))),
      mcArrow(&r.at("mcArrow")),
      mcc(&r.at("mcc")),
      mic(&r.at("mic")),
      rols(&r.at("rols")),
      kok(&r.at("kok")),
      kokChild(&r.at("kok/kok1")),
      kok1(&r.at("kok1")),
      nazad(&r.at("nazad")),
      zv(&r.at("zv")),
      zvv(&r.at("zvv")) {
    for (int i = 0; i < Counters; ++i) {
        const std::string n = std::to_string(i + 1);
        b[i] = &as<rt::TextNode>(r.at("b" + n));
        p[i] = &r.at("p" + n);
    }
}

rt::TextNode& WheelView::shownFor(const std::string& key) {
    if (key == "op") return *bak;
    // "b1".."b8": the digit after the b.
    if (key.size() != 2 || key[0] != 'b' || key[1] < '1' || key[1] > '8')
        throw std::invalid_argument("no wheel counter '" + key + "'");
    // "b3" gives index 2; the check above keeps the index within 0..7.
    return *b[static_cast<size_t>(key[1] - '1')];
}

}  // namespace hc
