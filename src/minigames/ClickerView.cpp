/*
 * Looks up the clicker's scene nodes once and keeps them as raw pointers, so the view owns nothing
 * and must not be used after the scene it was built from is gone. Single nodes are resolved in the
 * initialiser list, numbered families in the constructor's loops.
 */
#include "minigames/ClickerView.h"

#include <string>

#include "shell/Wiring.h"

namespace hc {

namespace {
rt::TextNode* text(rt::Node& root, const std::string& path) { return &as<rt::TextNode>(root.at(path)); }
}  // namespace

ClickerView::ClickerView(rt::Node& r)
    : ss(text(r, "ss")),
      sec(text(r, "sec")),
      progres(text(r, "progres")),
      uu(text(r, "uu")),
      pnch1(&r.at("pnch1")),
      nasos(&r.at("nasos")),
      muc(&r.at("muc")),
      muc1(&r.at("muc1")),
      elka(&r.at("elka")),
      rol(&r.at("rol")),
      pau(&r.at("pau")),
      aa(&r.at("aa")),
      naz(&r.at("naz")),
      koks(&r.at("koks")),
      kokss(&r.at("kokss")),
      kok1(&r.at("kokss/kok1")),
      zv1(&r.at("zv1")),
      zvv1(&r.at("zvv1")) {
    for (int i = 0; i < Labels; ++i) {
        // Scene names count from 1 and arrays from 0: i = 0 finds a1 and its text at a1/zz1.
        const std::string name = "a" + std::to_string(i + 1);
        a[i] = &r.at(name);
        zz1[i] = text(r, name + "/zz1");
    }
    for (int i = 0; i < Effects; ++i) p[i] = &r.at("p" + std::to_string(i + 1));
    for (int i = 0; i < Upgrades; ++i) {
        const std::string name = "k" + std::to_string(i + 1);
        k[i] = &r.at(name);
        kk[i] = text(r, name + "/kk");
    }
    for (int i = 0; i < Decorations; ++i) w[i] = &r.at("w" + std::to_string(i + 1));
}

}  // namespace hc
