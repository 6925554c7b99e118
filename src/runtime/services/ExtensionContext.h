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
    ExtensionContext(std::string extensionId, std::string contextType, std::shared_ptr<Extension> extension);
    ~ExtensionContext() override;

    const std::string& extensionId() const { return m_extensionId; }
    const std::string& contextType() const { return m_contextType; }

    // Forwards to the extension; an extension that throws answers null.
    ExtensionValue call(const std::string& name, const ExtensionArgs& args = {});

    template <class... A>
    ExtensionValue callWith(const std::string& name, A&&... args) {
        return call(name, ExtensionArgs{ExtensionValue(std::forward<A>(args))...});
    }

private:
    std::string m_extensionId;
    std::string m_contextType;
    std::shared_ptr<Extension> m_extension;
};

}  // namespace rt
