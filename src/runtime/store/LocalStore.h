#pragma once
// A named key-value store kept in memory and written whole to one SQLite file by
// flush(); a file that cannot be used leaves the store working in memory only.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/store/StoreValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rt {

class LocalStore {
public:
    // Opened through StoreManager, which picks the file; everything in the file
    // is read here, once.
    LocalStore(std::string name, std::string path, std::filesystem::path file);
    ~LocalStore();
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    const std::string& name() const { return m_name; }
    const std::string& path() const { return m_path; }
    const std::filesystem::path& file() const { return m_file; }

    // A write is seen at once by every later read; only flush() reaches the disk.
    std::optional<StoreValue> get(const std::string& key) const;
    void set(const std::string& key, StoreValue v);
    // Writes the whole store in one durable transaction. False when nothing was
    // written (store in memory only, disk error, file locked by another process).
    bool flush();
    std::vector<std::string> keys() const;  // sorted
    bool inMemoryOnly() const { return m_db == nullptr; }
    // Sees every write and flush as a line ("store set NAME KEY text \"V\"",
    // "store flush NAME"), for the driver's record of what the game did.
    void setTrace(std::function<void(const std::string&)> trace) { m_trace = std::move(trace); }

private:
    bool openFile(std::string& why);
    bool load(std::string& why);
    void closeFile();
    bool writeAll(std::string& why);

    std::string m_name;
    std::string m_path;
    std::filesystem::path m_file;
    std::map<std::string, StoreValue> m_values;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_put = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
    // Failed flushes are logged once per run of failures, not once per frame.
    bool m_flushFailing = false;
    std::function<void(const std::string&)> m_trace;
};

}  // namespace rt
