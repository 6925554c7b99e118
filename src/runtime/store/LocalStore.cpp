/*
 * Reads and writes work on a map filled once from the file; set() also notes the key, and flush()
 * hands the noted entries to the file, forgetting them only once the write succeeds.
 */
#include "runtime/store/LocalStore.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "runtime/core/Log.h"

namespace rt {

// Members are initialised in declaration order, so m_file must stay declared before m_values,
// which is filled through it; the parameter is already moved from by then.
LocalStore::LocalStore(std::string name, std::string path, std::unique_ptr<StoreFile> file)
    : m_name(std::move(name)), m_path(std::move(path)), m_file(std::move(file)), m_values(m_file->takeValues()) {}

std::optional<StoreValue> LocalStore::get(const std::string& key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

void LocalStore::set(const std::string& key, StoreValue v) {
    if (m_trace) {
        std::string shown = v.isText() ? "text " + nlohmann::json(v.asText()).dump() : "int " + std::to_string(v.asNumber());
        m_trace("store set " + m_name + " " + key + " " + shown);
    }
    m_values.insert_or_assign(key, std::move(v));
    m_changed.insert(key);
}

std::vector<std::string> LocalStore::keys() const {
    std::vector<std::string> out;
    out.reserve(m_values.size());
    for (const auto& [key, value] : m_values) out.push_back(key);
    return out;
}

bool LocalStore::flush() {
    if (m_trace) m_trace("store flush " + m_name);
    if (inMemoryOnly()) return false;
    StoreFile::Changes changes;
    changes.reserve(m_changed.size());
    // These pointers lead into m_values, so nothing is copied. The find cannot miss: set() stores
    // a value for each key it notes, and no method here erases one.
    for (const std::string& key : m_changed) changes.push_back(&*m_values.find(key));
    std::string why;
    if (m_file->write(changes, why)) {
        if (m_flushFailing) logLine("store file '" + file().string() + "': flushes reach the file again");
        m_changed.clear();
        m_flushFailing = false;
        return true;
    }
    if (!m_flushFailing)
        logLine("store file '" + file().string() + "': flush failed (" + why +
                "); the changes are kept and written at a later flush");
    m_flushFailing = true;
    return false;
}

}  // namespace rt
