#include "shell/MenuView.h"

#include "shell/Wiring.h"

namespace hc {

MenuView::MenuView(rt::Node& r)
    : prel(&r.at("prel")), stre(&r.at("stre")), faq(&r.at("faq")), igrap(&r.at("igrap")), igra(&r.at("igra")),
      kfy(&r.at("kfy")), mini(&r.at("mini")), gr(&r.at("gr")), zv13(&r.at("zv13")), zvv13(&r.at("zvv13")),
      vbr(&r.at("vbr")), vbro(&r.at("vbro")), bb(&as<rt::TextNode>(r.at("bb"))), bb1(&as<rt::TextNode>(r.at("bb1"))),
      bb3(&as<rt::TextNode>(r.at("bb3"))), sou(&r.at("sou")), user_photoz(&as<rt::ImageView>(r.at("sou/user_photoz"))),
      kfc(&r.at("kfc")), kvk(&r.at("kvk")), nastr(&r.at("nastr")), nastro(&r.at("nastro")), oo(&r.at("nastro/oo")),
      nau(&r.at("nau")), tte(&as<rt::TextArea>(r.at("tte"))), tte1(&as<rt::TextArea>(r.at("tte1"))),
      tte3(&as<rt::TextArea>(r.at("tte3"))) {
    for (const char* p : {"igra/kot1", "igra/kot2", "igra/kot3", "igra/cl", "igra/kkkk", "igra/kkkk1", "mini/pkm",
                          "mini/kf", "mini/cl", "nastro/cl", "nastro/vk1", "nastro/pd", "nastro/ivk", "nastro/svk",
                          "nastro/oo/pr", "nastro/oo/lv"})
        r.at(p);
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        as<rt::TextNode>(oo->at("i" + n));
        as<rt::ImageView>(oo->at("us" + n));
        oo->at("p" + n);
    }
}

}  // namespace hc
