#include "runtime/store/LocalStore.h"

#include <nlohmann/json.hpp>

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <system_error>
#include <utility>

#include "runtime/core/Log.h"

namespace rt {
namespace {

// The value column has no declared type, so SQLite keeps each value's own
// type: that is what tells the text "0" from the number 0 after a restart.
const char* const kCreateTable =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
const char* const kSelectAll = "SELECT key, value FROM entries";
const char* const kPut = "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)";

// Another copy of the game may hold the write lock for a moment; never wait
// long for it, a frame is waiting on us.
constexpr int kBusyTimeoutMs = 50;

std::string columnBytes(sqlite3_stmt* st, int col) {
    const void* data = sqlite3_column_type(st, col) == SQLITE_BLOB ? sqlite3_column_blob(st, col)
                                                                   : sqlite3_column_text(st, col);
    int size = sqlite3_column_bytes(st, col);
    if (!data || size <= 0) return std::string();
    return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

long long truncateReal(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775807.0) return LLONG_MAX;
    if (d <= -9223372036854775808.0) return LLONG_MIN;
    return static_cast<long long>(d);
}

// Runs a statement that takes no parameters; `firstText` receives the first
// column of the first row, if any.
bool runOnce(sqlite3* db, const char* sql, std::string& why, std::string* firstText = nullptr) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        sqlite3_finalize(st);
        return false;
    }
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW && firstText) *firstText = columnBytes(st, 0);
    while (rc == SQLITE_ROW) rc = sqlite3_step(st);
    bool ok = rc == SQLITE_DONE;
    if (!ok) why = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return ok;
}

bool prepare(sqlite3* db, const char* sql, sqlite3_stmt** st, std::string& why) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) == SQLITE_OK) return true;
    why = sqlite3_errmsg(db);
    return false;
}

}  // namespace

LocalStore::LocalStore(std::string name, std::string path, std::filesystem::path file)
    : m_name(std::move(name)), m_path(std::move(path)), m_file(std::move(file)) {
    std::string why;
    if (openFile(why) && load(why)) return;
    closeFile();
    m_values.clear();
    logLine("store '" + m_name + "': file '" + m_file.string() + "' cannot be used (" + why +
            "); keeping the store in memory only");
}

LocalStore::~LocalStore() { closeFile(); }

bool LocalStore::openFile(std::string& why) {
    // An absolute name can never be taken for a "file:" URI, whatever the
    // library's build options say.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(m_file, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    int rc = sqlite3_open_v2(absolute.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        return false;
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        why = "the file is read-only";
        return false;
    }
    // Check before anything is written, so a damaged file is left as it was.
    std::string check;
    if (!runOnce(m_db, "PRAGMA quick_check", why, &check)) return false;
    if (check != "ok") {
        why = "the file is damaged: " + check;
        return false;
    }
    // The table is made (or found, with the columns we need) before the
    // journal mode changes, so a file of another shape is not touched either.
    if (!(runOnce(m_db, kCreateTable, why) && prepare(m_db, "BEGIN IMMEDIATE", &m_begin, why) &&
          prepare(m_db, kPut, &m_put, why) && prepare(m_db, "COMMIT", &m_commit, why) &&
          prepare(m_db, "ROLLBACK", &m_rollback, why)))
        return false;
    // WAL with FULL sync: one sync per flush, and a flush survives a power loss.
    std::string mode;
    if (!runOnce(m_db, "PRAGMA journal_mode=WAL", why, &mode)) return false;
    if (mode != "wal") logLine("store file '" + m_file.string() + "': journal mode is " + mode + ", not wal");
    return runOnce(m_db, "PRAGMA synchronous=FULL", why);
}

bool LocalStore::load(std::string& why) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, kSelectAll, -1, &st, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(m_db);
        sqlite3_finalize(st);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (sqlite3_column_type(st, 0) == SQLITE_NULL) continue;
        std::string key = columnBytes(st, 0);
        // Only texts and whole numbers are written here; anything else came
        // from another writer and is read loosely.
        switch (sqlite3_column_type(st, 1)) {
            case SQLITE_INTEGER:
                m_values.insert_or_assign(key, StoreValue::number(sqlite3_column_int64(st, 1)));
                break;
            case SQLITE_FLOAT:
                m_values.insert_or_assign(key, StoreValue::number(truncateReal(sqlite3_column_double(st, 1))));
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB:
                m_values.insert_or_assign(key, StoreValue::text(columnBytes(st, 1)));
                break;
            default:
                break;
        }
    }
    bool ok = rc == SQLITE_DONE;
    if (!ok) why = sqlite3_errmsg(m_db);
    sqlite3_finalize(st);
    return ok;
}

void LocalStore::closeFile() {
    for (sqlite3_stmt** st : {&m_begin, &m_put, &m_commit, &m_rollback}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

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
}

std::vector<std::string> LocalStore::keys() const {
    std::vector<std::string> out;
    out.reserve(m_values.size());
    for (const auto& [key, value] : m_values) out.push_back(key);
    return out;
}

bool LocalStore::flush() {
    if (m_trace) m_trace("store flush " + m_name);
    if (!m_db) return false;
    std::string why;
    if (writeAll(why)) {
        m_flushFailing = false;
        return true;
    }
    if (!m_flushFailing) logLine("store file '" + m_file.string() + "': flush failed (" + why + ")");
    m_flushFailing = true;
    return false;
}

bool LocalStore::writeAll(std::string& why) {
    auto step = [&](sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    };
    bool ok = step(m_begin);
    for (auto it = m_values.begin(); ok && it != m_values.end(); ++it) {
        const std::string& key = it->first;
        const StoreValue& value = it->second;
        sqlite3_bind_text(m_put, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value.isNumber()) {
            sqlite3_bind_int64(m_put, 2, value.asNumber());
        } else {
            const std::string& text = value.asText();
            sqlite3_bind_text(m_put, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        ok = step(m_put);
        sqlite3_clear_bindings(m_put);
    }
    ok = ok && step(m_commit);
    if (!ok) {
        why = sqlite3_errmsg(m_db);
        // A failed COMMIT (or a failed write) can leave the transaction open.
        if (!sqlite3_get_autocommit(m_db)) step(m_rollback);
    }
    return ok;
}

}  // namespace rt
