/*
 * Ties property names written in text to the getters and setters of a node. Writing through an
 * entry runs the node's own setter, so rotation is wrapped and a real change is marked just as for
 * a direct call.
 */
#include "runtime/scene/NodeProperties.h"

#include <cctype>

#include "runtime/scene/Node.h"

namespace rt {

const std::array<NodeProperty, 6> NodeProperties = {{
    {"x", 0, [](const Node& n) { return n.x(); }, [](Node& n, double v) { n.setX(v); }},
    {"y", 0, [](const Node& n) { return n.y(); }, [](Node& n, double v) { n.setY(v); }},
    {"scaleX", 1, [](const Node& n) { return n.scaleX(); }, [](Node& n, double v) { n.setScaleX(v); }},
    {"scaleY", 1, [](const Node& n) { return n.scaleY(); }, [](Node& n, double v) { n.setScaleY(v); }},
    {"rotation", 0, [](const Node& n) { return n.rotation(); }, [](Node& n, double v) { n.setRotation(v); }},
    {"alpha", 1, [](const Node& n) { return n.alpha(); }, [](Node& n, double v) { n.setAlpha(v); }},
}};

// The result points into the constant table, so callers may keep it and must not free it.
const NodeProperty* nodeProperty(std::string_view name, bool anyCase) {
    auto same = [&](std::string_view known) {
        if (known.size() != name.size()) return false;
        for (size_t i = 0; i < known.size(); ++i) {
            // tolower is undefined for negative values other than EOF, so bytes above 127 must be
            // made unsigned first.
            const unsigned char a = static_cast<unsigned char>(known[i]), b = static_cast<unsigned char>(name[i]);
            if (anyCase ? std::tolower(a) != std::tolower(b) : a != b) return false;
        }
        return true;
    };
    for (const NodeProperty& p : NodeProperties)
        if (same(p.name)) return &p;
    return nullptr;
}

}  // namespace rt
