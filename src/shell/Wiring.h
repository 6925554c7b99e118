#pragma once
// Wiring a control to a handler for one visit: the handler's name keys the
// listener, so wiring the same handler twice adds nothing and code can still
// remove it by name; the visit's scope ends it when the screen is left.
#include <functional>
#include <string>

#include "runtime/scene/Node.h"
#include "runtime/time/Scope.h"

namespace hc {

inline void wire(rt::Scope& visit, rt::Node& control, const std::string& handlerName, std::function<void()> handler) {
    visit.listen(control, rt::EventType::Tap, handlerName, [h = std::move(handler)](rt::Event&) { h(); });
}

template <class T>
T& as(rt::Node& node) {
    auto* p = dynamic_cast<T*>(&node);
    if (!p) throw rt::SceneError("object '" + node.path() + "' is not of the kind the game expects");
    return *p;
}

}  // namespace hc
