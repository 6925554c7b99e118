#pragma once
// The wheel's objects that code touches (screen 3), looked up once per entry;
// the counters b1..b8 and the exchange buttons p1..p8 are arrays by number.
#include <array>

#include "runtime/scene/Node.h"
#include "runtime/scene/TextNode.h"

namespace hc {

struct WheelView {
    static constexpr int Counters = 8;

    rt::TextNode *bak, *txtCount;
    rt::Node *mcArrow, *mcc, *mic, *rols, *kok, *kokChild, *kok1, *nazad, *zv, *zvv;
    std::array<rt::TextNode*, Counters> b{};  // b1..b8
    std::array<rt::Node*, Counters> p{};      // p1..p8

    // The counter text by its name "b1".."b8", or the balance text for "op".
    rt::TextNode& shownFor(const std::string& key);

    // Throws rt::SceneError naming the first path the scene lacks.
    explicit WheelView(rt::Node& root);
};

}  // namespace hc
