#include "runtime/services/ExtensionContext.h"

#include <exception>

#include "runtime/core/Log.h"

namespace rt {

ExtensionContext::ExtensionContext(std::string extensionId, std::string contextType,
                                   std::shared_ptr<Extension> extension, std::weak_ptr<void> hub)
    : m_extensionId(std::move(extensionId)),
      m_contextType(std::move(contextType)),
      m_extension(std::move(extension)),
      m_hub(hub),
      m_bound(!hub.expired()) {}

ExtensionContext::~ExtensionContext() {
    // The extension may outlive us (a scripted one is shared with its driver):
    // its later reports must not reach a dead context.
    if (m_extension) m_extension->setStatusSink(nullptr);
}

ExtensionValue ExtensionContext::call(const std::string& name, const ExtensionArgs& args) {
    if (!m_extension) return nullptr;
    // What the extension was given at its start (a log, a device) may have
    // ended with the hub's run.
    if (!isAttached()) {
        logLine("extension " + m_extensionId + ": call " + name + " after its hub is gone");
        return nullptr;
    }
    try {
        return m_extension->call(name, args);
    } catch (const std::exception& e) {
        logLine("extension " + m_extensionId + ": call " + name + " failed: " + e.what());
    } catch (...) {
        logLine("extension " + m_extensionId + ": call " + name + " failed");
    }
    return nullptr;
}

}  // namespace rt
