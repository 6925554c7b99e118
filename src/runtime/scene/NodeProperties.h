#pragma once
// The numeric properties of a node that other parts name in text: key frames of
// a timeline, tweens, scene files and the driver. One table, so a name means
// the same everywhere.
#include <array>
#include <string_view>

namespace rt {

class Node;

struct NodeProperty {
    const char* name;    // as scene files and tweens write it, e.g. "scaleX"
    double editorValue;  // what a scene object has when its file leaves it out
    double (*get)(const Node&);
    void (*set)(Node&, double);
};

extern const std::array<NodeProperty, 6> NodeProperties;

// The property of that name, or nullptr; `anyCase` also finds "scalex".
const NodeProperty* nodeProperty(std::string_view name, bool anyCase = false);

}  // namespace rt
