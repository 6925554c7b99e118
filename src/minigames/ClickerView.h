#pragma once
// The clicker's objects that code touches (screen 2), looked up once per entry;
// the families keep their scene names in arrays (a1..a7, p1..p19, k1..k3, w1..w4).
#include <array>

#include "runtime/scene/Node.h"
#include "runtime/scene/TextNode.h"

namespace hc {

struct ClickerView {
    static constexpr int Labels = 7;       // a1..a7, each with its text zz1
    static constexpr int Effects = 19;     // p1..p19
    static constexpr int Upgrades = 3;     // k1..k3, each with its level text kk
    static constexpr int Decorations = 4;  // w1..w4

    rt::TextNode *ss, *sec, *progres, *uu;
    rt::Node *pnch1, *nasos, *muc, *muc1, *elka, *rol, *pau, *aa, *naz;
    rt::Node *koks, *kokss, *kok1;  // kok1 is the child of kokss
    rt::Node *zv1, *zvv1;
    std::array<rt::Node *, Labels> a{};
    std::array<rt::TextNode *, Labels> zz1{};
    std::array<rt::Node *, Effects> p{};
    std::array<rt::Node *, Upgrades> k{};
    std::array<rt::TextNode *, Upgrades> kk{};
    std::array<rt::Node *, Decorations> w{};

    // Throws rt::SceneError naming the first path the scene lacks.
    explicit ClickerView(rt::Node &root);
};

}  // namespace hc
