#pragma once
// The cat search's objects that code touches, looked up once per entry; the
// same lookup checks the scene at start-up, so a missing name stops the start.
#include <array>

#include "catsearch/HidingPlaces.h"
#include "runtime/scene/Node.h"
#include "runtime/scene/TextNode.h"

namespace hc {

struct CatSearchView {
    rt::Node* qwer;                                  // the picture
    std::array<rt::Node*, HidingPlaceCount> places;  // q1..q54
    std::array<rt::Node*, HidingPlaceCount> qq;      // each place's tap target
    rt::Node *vi, *neve1, *neve;
    rt::TextNode *na, *ww, *vr, *tna, *kl, *tvr;
    rt::Node *ch, *okok, *zzz, *zzzz;
    rt::Node* intro;  // the card behind the start buttons
    rt::Node* pob;
    rt::TextNode* rez;
    rt::Node* zao;
    rt::Node *pa, *pl, *paus, *si;
    rt::Node *men, *men1, *mep, *marker, *lupa, *so, *nazz, *al1, *al2;
    rt::TextNode *baks, *secc;

    // Throws rt::SceneError naming the first path the scene lacks.
    explicit CatSearchView(rt::Node& root);
};

}  // namespace hc
