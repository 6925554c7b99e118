/*
 * Resolves the scene paths the cat search uses into node pointers, so a missing object fails at
 * construction and not in the middle of a game. The initializers look up the single objects; the
 * body then fills the hiding-place arrays and checks what later code relies on.
 */
#include "catsearch/CatSearchView.h"

#include "catsearch/CatSearchTexts.h"
#include "shell/Wiring.h"

namespace hc {

namespace {
rt::TextNode* text(rt::Node& root, const char* path) {
    return &as<rt::TextNode>(root.at(path));
}
}  // namespace

CatSearchView::CatSearchView(rt::Node& r)
    : qwer(&r.at("qwer")),
      places{},
      qq{},
      vi(&r.at("vi")),
      neve1(&r.at("neve1")),
      neve(&r.at("neve")),
      na(text(r, "na")),
      ww(text(r, "ww")),
      vr(text(r, "vr")),
      tna(text(r, "tna")),
      kl(text(r, "kl")),
      tvr(text(r, "tvr")),
      ch(&r.at("ch")),
      okok(&r.at("okok")),
      zzz(&r.at("zzz")),
      zzzz(&r.at("zzzz")),
      intro(&r.at("intro")),
      pob(&r.at("pob")),
      rez(text(r, "pob/rez")),
      zao(&r.at("pob/zao")),
      pa(&r.at("pa")),
      pl(&r.at("pl")),
      paus(&r.at("paus")),
      si(&r.at("paus/si")),
      men(&r.at("men")),
      men1(&r.at("men1")),
      mep(&r.at("mep")),
      marker(&r.at("mep/marker")),
      lupa(&r.at("mep/lupa")),
      so(&r.at("mep/so")),
      nazz(&r.at("mep/nazz")),
      al1(&r.at("mep/al1")),
      al2(&r.at("mep/al2")),
      baks(text(r, "mep/baks")),
      secc(text(r, "secc")) {
    // Places count from 1 and slots from 0: place 54 lands in slot 53, the index findAt receives.
    for (const HidingPlace& p : HidingPlaces) {
        rt::Node& place = qwer->at(placeObjectName(p.place));
        places[p.place - 1] = &place;
        qq[p.place - 1] = &place.at("qq");
    }
    // The pointers are dropped because the lookup is itself the check: the English start resolves
    // these same paths.
    for (const EnglishText& t : CatSearchEnglishTexts) text(r, t.path);
    // The miss test waits for this frame; a shorter clip would never get there.
    if (neve1->totalFrames() < 26) throw rt::SceneError("object 'neve1' needs at least 26 frames");
}

}  // namespace hc
