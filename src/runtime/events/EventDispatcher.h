#pragma once
// Keyed listeners: a listener is added under a name (the handler's name), adding
// the same name again for the same type does nothing, and removal is by name or
// through the connection that listen() hands back. Dispatch works on a snapshot,
// so a handler may add or remove any listener, itself included, or leave the screen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/events/Connection.h"
#include "runtime/events/Event.h"

namespace rt {

class EventDispatcher {
public:
    using Handler = std::function<void(Event&)>;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher();

    // Returns false when a listener of that name was already there. The
    // listener stays until it is removed by name or the dispatcher dies.
    bool addListener(const std::string& type, const std::string& name, Handler handler);
    // The same, as a connection that removes this very listener when it goes;
    // an empty connection when a listener of that name was already there (that
    // one stays with whoever added it). Safe to drop after the dispatcher died.
    Connection listen(const std::string& type, const std::string& name, Handler handler);
    void removeListener(const std::string& type, const std::string& name);
    void removeAllListeners();
    bool hasListener(const std::string& type) const;
    bool hasListener(const std::string& type, const std::string& name) const;

    // Runs this object's listeners of the event's type; sets currentTarget,
    // and target when the event has none yet.
    void dispatch(Event& event);

private:
    struct Entry {
        std::string type;
        std::string name;
        Handler handler;
        bool removed = false;
        // Cleared when the entry leaves the list or the dispatcher dies.
        EventDispatcher* owner = nullptr;
    };
    void remove(Entry& entry);
    std::vector<std::shared_ptr<Entry>> m_entries;
};

}  // namespace rt
