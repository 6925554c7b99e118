/*
 * Keeps listeners in one list of shared entries, in the order they were added, which is also the
 * order they run in. The list owns the entries; connections hold weak references and a running
 * dispatch holds shared ones. Leaving the list always sets an entry's removed flag and clears its
 * owner, so those outside holders can tell.
 */
#include "runtime/events/EventDispatcher.h"

#include <algorithm>

namespace rt {

EventDispatcher::~EventDispatcher() {
    for (auto& e : m_entries) {
        e->removed = true;
        e->owner = nullptr;
    }
}

bool EventDispatcher::addListener(const std::string& type, const std::string& name, Handler handler) {
    if (hasListener(type, name)) return false;
    m_entries.push_back(std::make_shared<Entry>(Entry{type, name, std::move(handler), false, this}));
    return true;
}

Connection EventDispatcher::listen(const std::string& type, const std::string& name, Handler handler) {
    if (!addListener(type, name, std::move(handler))) return Connection();
    std::weak_ptr<Entry> weak = m_entries.back();
    return Connection(weak, [weak] {
        // A running dispatch can keep a removed entry alive, so lock() may still succeed; the null
        // owner then stops a second removal.
        if (auto entry = weak.lock())
            if (entry->owner) entry->owner->remove(*entry);
    });
}

void EventDispatcher::remove(Entry& entry) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.get() == &entry; });
    if (it == m_entries.end()) return;
    // The flag keeps a dispatch that already took its snapshot from calling it.
    (*it)->removed = true;
    (*it)->owner = nullptr;
    // May free the entry, so the flags are set first and `entry` is not used afterwards.
    m_entries.erase(it);
}

void EventDispatcher::removeListener(const std::string& type, const std::string& name) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const auto& e) { return e->type == type && e->name == name; });
    if (it != m_entries.end()) remove(**it);
}

void EventDispatcher::removeAllListeners() {
    for (auto& e : m_entries) {
        e->removed = true;
        e->owner = nullptr;
    }
    m_entries.clear();
}

bool EventDispatcher::hasListener(const std::string& type) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e->type == type; });
}

bool EventDispatcher::hasListener(const std::string& type, const std::string& name) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const auto& e) { return e->type == type && e->name == name; });
}

void EventDispatcher::dispatch(Event& event) {
    if (!event.target()) event.setTarget(this);
    event.setCurrentTarget(this);
    // Shared pointers keep these entries valid while handlers change m_entries; a listener added
    // meanwhile waits for the next dispatch. stopPropagation() does not end the loop below: this
    // object's remaining listeners still run.
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (const auto& e : m_entries)
        if (e->type == event.type()) snapshot.push_back(e);
    for (const auto& e : snapshot) {
        if (e->removed) continue;
        // Copy: the handler may remove its own entry while it runs.
        Handler h = e->handler;
        h(event);
    }
}

}  // namespace rt
