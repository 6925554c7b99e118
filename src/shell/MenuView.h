#pragma once
// The menu's objects that code touches, looked up once per entry.
#include "runtime/scene/Node.h"
#include "runtime/scene/TextNode.h"
#include "runtime/scene/Views.h"

namespace hc {

struct MenuView {
    rt::Node *prel, *stre, *faq, *igrap, *igra, *kfy, *mini, *gr;
    rt::Node *zv13, *zvv13, *vbr, *vbro;
    rt::TextNode *bb, *bb1, *bb3;
    rt::Node* sou;
    rt::ImageView* user_photoz;
    rt::Node *kfc, *kvk, *nastr, *nastro, *oo, *nau;
    rt::TextArea *tte, *tte1, *tte3;

    // Throws rt::SceneError naming the first path the scene lacks.
    explicit MenuView(rt::Node& root);
};

}  // namespace hc
