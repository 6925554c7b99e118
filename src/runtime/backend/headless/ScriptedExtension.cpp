/*
 * Plays a native extension from a few fields: a call is logged first, then answered by its name
 * from the login flag or the request counter. The install and remove functions put one such object
 * on the hub under an id, or take the id off again.
 */
#include "runtime/backend/headless/ScriptedExtension.h"

#include "runtime/services/ExtensionJson.h"
#include "runtime/services/ExtensionSecrets.h"

namespace rt::headless {
namespace {

// The call log must never carry a credential, even one the game wrongly passed.
std::string recorded(const ExtensionValue& arg) { return compactJson(redactSecrets(arg)); }

}  // namespace

ScriptedExtension::ScriptedExtension(CallLog& log, std::string prefix) : m_log(log), m_prefix(std::move(prefix)) {}

ExtensionValue ScriptedExtension::call(const std::string& name, const ExtensionArgs& args) {
    std::string line = m_prefix + " " + name;
    for (const auto& arg : args) line += " " + recorded(arg);
    m_log.record(std::move(line));

    if (name == "isLoggedIn") return m_loggedIn;
    if (name == "logout") {
        m_loggedIn = false;
        return nullptr;
    }
    if (name == "apiCall") {
        // The id is kept as well as returned, so the script can read it through lastRequestId()
        // and answer that very request.
        m_lastRequestId = std::to_string(m_nextRequest++);
        return m_lastRequestId;
    }
    return nullptr;
}

std::shared_ptr<ScriptedExtension> installScriptedVk(ExtensionHub& hub, const std::string& id, CallLog& log) {
    auto extension = std::make_shared<ScriptedExtension>(log);
    // The factory holds its own reference and hands out the same object each time, so login state
    // and request numbers carry over between contexts.
    hub.registerExtension(id, [extension] { return extension; });
    return extension;
}

void removeScriptedVk(ExtensionHub& hub, const std::string& id) { hub.unregisterExtension(id); }

}  // namespace rt::headless
