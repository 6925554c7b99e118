#pragma once
// The game's handle on one native extension: native calls answer at once, and
// the extension's status reports arrive as rt::StatusEvent during the hub's pump.
#include <memory>
#include <string>

#include "runtime/events/EventDispatcher.h"
#include "runtime/services/Extension.h"

namespace rt {

class ExtensionContext : public EventDispatcher {
public:
    // `hub` is the lifetime token of the hub that made the context; a context
    // made without one is never detached.
    ExtensionContext(std::string extensionId, std::string contextType, std::shared_ptr<Extension> extension,
                     std::weak_ptr<void> hub = {});
    ~ExtensionContext() override;

    // False once the hub that made the context is gone: the run that the
    // extension served is over, and calls answer null without reaching it.
    bool isAttached() const { return !m_bound || !m_hub.expired(); }

    const std::string& extensionId() const { return m_extensionId; }
    const std::string& contextType() const { return m_contextType; }

    // Forwards to the extension; an extension that throws answers null, and so
    // does a detached context.
    ExtensionValue call(const std::string& name, const ExtensionArgs& args = {});

    template <class... A>
    ExtensionValue callWith(const std::string& name, A&&... args) {
        return call(name, ExtensionArgs{ExtensionValue(std::forward<A>(args))...});
    }

private:
    std::string m_extensionId;
    std::string m_contextType;
    std::shared_ptr<Extension> m_extension;
    std::weak_ptr<void> m_hub;
    bool m_bound = false;
};

}  // namespace rt
