#pragma once
// The native VK extension as the headless driver plays it: records every native
// call in the call log and answers as the script says; the script sends status.
#include <memory>
#include <string>

#include "runtime/core/CallLog.h"
#include "runtime/services/Extension.h"
#include "runtime/services/ExtensionHub.h"

namespace rt::headless {

class ScriptedExtension : public Extension {
public:
    // Lines are recorded as "<prefix> NAME ARG1 ARG2 ..." (arguments as compact JSON).
    explicit ScriptedExtension(CallLog& log, std::string prefix = "vk");

    // "isLoggedIn" answers the scripted state; "logout" clears it; "apiCall"
    // answers "1", "2", "3" ... in order; every other call answers null.
    ExtensionValue call(const std::string& name, const ExtensionArgs& args) override;

    void setLoggedIn(bool loggedIn) { m_loggedIn = loggedIn; }
    bool loggedIn() const { return m_loggedIn; }
    // The id the last "apiCall" got; empty before the first.
    const std::string& lastRequestId() const { return m_lastRequestId; }
    // Queued on the hub and delivered at its next pump; dropped while no
    // context is attached.
    void sendStatus(const std::string& code, const std::string& level) { emitStatus(code, level); }

private:
    CallLog& m_log;
    std::string m_prefix;
    bool m_loggedIn = false;
    long long m_nextRequest = 1;
    std::string m_lastRequestId;
};

// Registers one scripted extension under `id`, the game's id of the VK
// extension: every context made under the id is served by the returned
// object. The log must outlive it.
std::shared_ptr<ScriptedExtension> installScriptedVk(ExtensionHub& hub, const std::string& id, CallLog& log);
// "Absent" mode: nothing is registered under the id, so no context can be made.
void removeScriptedVk(ExtensionHub& hub, const std::string& id);

}  // namespace rt::headless
