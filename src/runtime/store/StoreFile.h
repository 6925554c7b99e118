#pragma once
// One store's SQLite file: read whole when opened, then given the changed
// entries at each flush. A damaged file is set aside beside it and a fresh one
// takes its place; a file that cannot be read is never written in this run.
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "runtime/store/StoreValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rt {

class StoreFile {
public:
    enum class Mode {
        Durable,   // read, and takes writes (a failed write is tried again at the next flush)
        ReadOnly,  // read; the file or its folder refuses writes, so this run's changes stay in memory
        Unread,    // not read (locked too long, unreadable): never written, or its values would be lost
    };
    using Values = std::map<std::string, StoreValue>;
    using Changes = std::vector<const Values::value_type*>;

    // Waits up to `lockWait` for another process's lock while reading; later
    // writes never wait, a frame is waiting on them. Logs one line for any
    // mode but Durable and for a damaged file set aside.
    StoreFile(std::filesystem::path file, std::chrono::milliseconds lockWait);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    const std::filesystem::path& file() const { return m_file; }
    Mode mode() const { return m_mode; }
    // What the file held when it was opened; handed over once.
    Values takeValues() { return std::move(m_values); }
    // Writes the entries in one durable transaction, or nothing at all.
    bool write(const Changes& changes, std::string& why);

private:
    enum class Outcome { Read, Damaged, Unreadable };
    Outcome open(std::chrono::milliseconds lockWait, std::string& why);
    Outcome read(const std::string& name, int flags, std::chrono::milliseconds lockWait, std::string& why);
    Outcome readShape(bool& hasTable, std::string& why);
    Outcome load(std::string& why);
    bool prepareWrites(std::string& why);
    bool setAside(std::filesystem::path& aside, std::string& why);
    void close();

    std::filesystem::path m_file;
    Mode m_mode = Mode::Unread;
    Values m_values;
    sqlite3* m_db = nullptr;
    // Made at the first write that can have them, so a store opened on a full
    // disk starts writing once the disk takes writes again.
    bool m_prepared = false;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_put = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
};

}  // namespace rt
