#pragma once
// A named key-value store kept in memory; flush() writes what changed since
// the last flush that reached its file. A file that cannot take writes leaves
// the store working in memory.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/store/StoreFile.h"
#include "runtime/store/StoreValue.h"

namespace rt {

class LocalStore {
public:
    // Opened through StoreManager, which picks and reads the file.
    LocalStore(std::string name, std::string path, std::unique_ptr<StoreFile> file);
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    const std::string& name() const { return m_name; }
    const std::string& path() const { return m_path; }
    const std::filesystem::path& file() const { return m_file->file(); }

    // A write is seen at once by every later read; only flush() reaches the disk.
    std::optional<StoreValue> get(const std::string& key) const;
    void set(const std::string& key, StoreValue v);
    // Writes the keys set since the last successful flush in one durable
    // transaction. False when they were not written (the file takes no writes
    // in this run, a full disk, the file locked by another process); after a
    // failure they stay waiting for the next flush.
    bool flush();
    std::vector<std::string> keys() const;  // sorted
    bool inMemoryOnly() const { return m_file->mode() != StoreFile::Mode::Durable; }
    // Sees every write and flush as a line ("store set NAME KEY text \"V\"",
    // "store flush NAME"), for the driver's record of what the game did.
    void setTrace(std::function<void(const std::string&)> trace) { m_trace = std::move(trace); }

private:
    std::string m_name;
    std::string m_path;
    std::unique_ptr<StoreFile> m_file;
    std::map<std::string, StoreValue> m_values;
    std::set<std::string> m_changed;
    // Failed flushes are logged once per run of failures, not once per frame.
    bool m_flushFailing = false;
    std::function<void(const std::string&)> m_trace;
};

}  // namespace rt
