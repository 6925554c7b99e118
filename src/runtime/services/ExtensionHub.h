#pragma once
// Where native extensions are registered by id and contexts are made; holds the
// status reports until the frame loop's pump() delivers them, in order.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "runtime/services/ExtensionContext.h"

namespace rt {

class ExtensionHub {
public:
    using Factory = std::function<std::shared_ptr<Extension>()>;

    ExtensionHub();
    ~ExtensionHub();
    ExtensionHub(const ExtensionHub&) = delete;
    ExtensionHub& operator=(const ExtensionHub&) = delete;

    // Replaces what was registered under the id.
    void registerExtension(const std::string& id, Factory factory);
    void unregisterExtension(const std::string& id);

    // Null when nothing is registered under the id or its factory gives none.
    std::shared_ptr<ExtensionContext> createContext(const std::string& id, const std::string& contextType = "");

    // Delivers the reports queued before this call; reports that handlers
    // cause now wait for the next pump. Reports of dropped contexts are skipped.
    void pump();
    // No report waits for the next pump.
    bool idle() const;

private:
    struct Queue;
    std::map<std::string, Factory> m_factories;
    // Shared with the sinks of the extensions, which hold it weakly: a report
    // sent after the hub is gone is dropped.
    std::shared_ptr<Queue> m_queue;
};

}  // namespace rt
