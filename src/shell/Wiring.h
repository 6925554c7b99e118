#pragma once
// Wiring a control to a handler: the handler's name keys the listener, so
// wiring the same handler twice adds nothing and an exit can remove it by name.
#include <functional>
#include <string>

#include "runtime/scene/Node.h"

namespace hc {

inline void wire(rt::Node& control, const std::string& handlerName, std::function<void()> handler) {
    control.addListener(rt::EventType::Tap, handlerName, [h = std::move(handler)](rt::Event&) { h(); });
}

template <class T>
T& as(rt::Node& node) {
    auto* p = dynamic_cast<T*>(&node);
    if (!p) throw rt::SceneError("object '" + node.path() + "' is not of the kind the game expects");
    return *p;
}

}  // namespace hc
