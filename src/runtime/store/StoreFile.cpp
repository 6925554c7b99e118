#include "runtime/store/StoreFile.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <system_error>
#include <utility>

#include "runtime/core/Log.h"

namespace fs = std::filesystem;

namespace rt {
namespace {

// The value column has no declared type, so SQLite keeps each value's own
// type: that is what tells the text "0" from the number 0 after a restart.
const char* const kCreateTable =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
const char* const kSelectAll = "SELECT key, value FROM entries";
const char* const kPut = "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)";

// Files SQLite keeps beside a store; they belong to it and move with it.
const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

std::string columnBytes(sqlite3_stmt* st, int col) {
    const void* data =
        sqlite3_column_type(st, col) == SQLITE_BLOB ? sqlite3_column_blob(st, col) : sqlite3_column_text(st, col);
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

// Only what the bytes of the file say is damage; a lock held too long, a
// refused permission or an I/O error says nothing about what the file holds.
bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a statement that takes no parameters and returns SQLite's result code
// (SQLITE_OK when it ran to its end); `rows` receives each row's columns.
template <typename OnRow>
int runEach(sqlite3* db, const char* sql, std::string& why, OnRow onRow) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) onRow(st);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        rc = sqlite3_extended_errcode(db);
        why = sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    return rc;
}

int runOnce(sqlite3* db, const char* sql, std::string& why, std::string* firstText = nullptr) {
    bool first = true;
    return runEach(db, sql, why, [&](sqlite3_stmt* st) {
        if (first && firstText) *firstText = columnBytes(st, 0);
        first = false;
    });
}

bool prepare(sqlite3* db, const char* sql, sqlite3_stmt** st, std::string& why) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) == SQLITE_OK) return true;
    why = sqlite3_errmsg(db);
    return false;
}

// A file name as the path of a "file:" URI: what could end the path or start
// an escape is escaped.
std::string uriPath(const std::string& path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    return out;
}

bool inWritableFolder(const fs::path& file) {
    return access(file.parent_path().c_str(), W_OK) == 0;
}

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
    fs::path out = file;
    out += suffix;
    return out;
}

}  // namespace

StoreFile::StoreFile(fs::path file, std::chrono::milliseconds lockWait) : m_file(std::move(file)) {
    const std::string shown = "store file '" + m_file.string() + "'";
    std::string why;
    Outcome outcome = open(lockWait, why);
    if (outcome == Outcome::Damaged) {
        // Whatever the player had is in that file: keep it for whoever can
        // mend it, and let the game go on saving in a fresh file.
        close();
        m_values.clear();
        const std::string damage = why;
        fs::path aside;
        if (!setAside(aside, why)) {
            m_mode = Mode::Unread;
            logLine(shown + " is damaged (" + damage + ") and cannot be set aside (" + why +
                    "); this run's changes stay in memory");
            return;
        }
        outcome = open(lockWait, why);
        if (outcome == Outcome::Read) {
            logLine(shown + " is damaged (" + damage + "); it is kept as '" + aside.string() +
                    "' and a fresh store starts in its place");
        } else {
            close();
            m_values.clear();
            m_mode = Mode::Unread;
            logLine(shown + " is damaged (" + damage + "); it is kept as '" + aside.string() +
                    "', but a fresh store cannot be made (" + why + "); this run's changes stay in memory");
            return;
        }
    } else if (outcome == Outcome::Unreadable) {
        close();
        m_values.clear();
        m_mode = Mode::Unread;
        logLine(shown + " cannot be read (" + why + "); it is left as it is and this run's changes stay in memory");
        return;
    }
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        m_mode = Mode::ReadOnly;
        const char* what = inWritableFolder(fs::absolute(m_file)) ? " is read-only" : " is in a read-only folder";
        logLine(shown + what + ": the game plays on what it holds and this run's changes stay in memory");
        return;
    }
    m_mode = Mode::Durable;
    // A failure here (a full disk) is tried again at the first flush.
    prepareWrites(why);
    sqlite3_busy_timeout(m_db, 0);
}

StoreFile::~StoreFile() {
    close();
}

StoreFile::Outcome StoreFile::open(std::chrono::milliseconds lockWait, std::string& why) {
    std::error_code ec;
    const fs::file_status status = fs::status(m_file, ec);
    // A folder, a pipe or a device under the store's name is no store; a pipe
    // would even hang the start.
    if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
        why = "it is not a regular file";
        return Outcome::Damaged;
    }
    // An absolute name can never be taken for a "file:" URI, whatever the
    // library's build options say.
    const fs::path absolute = fs::absolute(m_file, ec);
    if (ec) {
        why = ec.message();
        return Outcome::Unreadable;
    }
    Outcome outcome = read(absolute.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, lockWait, why);
    if (outcome != Outcome::Unreadable || !fs::is_regular_file(status) || inWritableFolder(absolute)) return outcome;
    // A WAL database is read through a shared-memory file beside it, which a
    // read-only folder cannot take. Nothing can write there either, so the
    // file is opened as one that never changes: no locks, no shared memory.
    // A plain read-only open is tried first: where a writer left its journal
    // and shared memory beside the file, it still reads them.
    close();
    const std::string uri = "file:" + uriPath(absolute.string());
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        std::string refused;
        outcome = read(uri + query, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, lockWait, refused);
        if (outcome != Outcome::Unreadable) {
            why = refused;
            return outcome;
        }
        close();
    }
    return Outcome::Unreadable;
}

StoreFile::Outcome StoreFile::read(const std::string& name, int flags, std::chrono::milliseconds lockWait,
                                   std::string& why) {
    m_values.clear();
    int rc = sqlite3_open_v2(name.c_str(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        why = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        return isDamage(rc) ? Outcome::Damaged : Outcome::Unreadable;
    }
    // The start may wait a moment for another process to let go of the file.
    sqlite3_busy_timeout(m_db, static_cast<int>(lockWait.count()));
    std::string check;
    rc = runOnce(m_db, "PRAGMA quick_check", why, &check);
    if (rc != SQLITE_OK) return isDamage(rc) ? Outcome::Damaged : Outcome::Unreadable;
    if (check != "ok") {
        why = "quick_check: " + check;
        return Outcome::Damaged;
    }
    bool hasTable = false;
    Outcome shape = readShape(hasTable, why);
    if (shape != Outcome::Read || !hasTable) return shape;
    return load(why);
}

StoreFile::Outcome StoreFile::readShape(bool& hasTable, std::string& why) {
    int columns = 0, keyColumns = 0;
    bool keyIsTheKey = false, hasValue = false;
    int rc = runEach(m_db, "PRAGMA table_info(entries)", why, [&](sqlite3_stmt* st) {
        const std::string column = columnBytes(st, 1);
        const bool inKey = sqlite3_column_int(st, 5) > 0;
        ++columns;
        keyColumns += inKey ? 1 : 0;
        if (column == "key" && inKey) keyIsTheKey = true;
        if (column == "value") hasValue = true;
    });
    if (rc != SQLITE_OK) return isDamage(rc) ? Outcome::Damaged : Outcome::Unreadable;
    hasTable = columns > 0;
    if (hasTable) {
        // A replace must find the one row of its key, and the value must go somewhere.
        if (keyIsTheKey && keyColumns == 1 && hasValue) return Outcome::Read;
        why = "its table 'entries' has another shape";
        return Outcome::Damaged;
    }
    std::string tables;
    rc = runOnce(m_db, "SELECT count(*) FROM sqlite_schema", why, &tables);
    if (rc != SQLITE_OK) return isDamage(rc) ? Outcome::Damaged : Outcome::Unreadable;
    if (tables != "0") {
        why = "it is a database of another kind";
        return Outcome::Damaged;
    }
    return Outcome::Read;
}

StoreFile::Outcome StoreFile::load(std::string& why) {
    int rc = runEach(m_db, kSelectAll, why, [&](sqlite3_stmt* st) {
        if (sqlite3_column_type(st, 0) == SQLITE_NULL) return;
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
    });
    if (rc == SQLITE_OK) return Outcome::Read;
    return isDamage(rc) ? Outcome::Damaged : Outcome::Unreadable;
}

bool StoreFile::prepareWrites(std::string& why) {
    if (m_prepared) return true;
    // WAL with FULL sync: one sync per flush, and a flush survives a power loss.
    std::string mode;
    bool ok = runOnce(m_db, kCreateTable, why) == SQLITE_OK &&
              runOnce(m_db, "PRAGMA journal_mode=WAL", why, &mode) == SQLITE_OK &&
              runOnce(m_db, "PRAGMA synchronous=FULL", why) == SQLITE_OK &&
              prepare(m_db, "BEGIN IMMEDIATE", &m_begin, why) && prepare(m_db, kPut, &m_put, why) &&
              prepare(m_db, "COMMIT", &m_commit, why) && prepare(m_db, "ROLLBACK", &m_rollback, why);
    if (!ok) {
        for (sqlite3_stmt** st : {&m_begin, &m_put, &m_commit, &m_rollback}) {
            sqlite3_finalize(*st);
            *st = nullptr;
        }
        return false;
    }
    if (mode != "wal") logLine("store file '" + m_file.string() + "': journal mode is " + mode + ", not wal");
    m_prepared = true;
    return true;
}

bool StoreFile::write(const Changes& changes, std::string& why) {
    if (m_mode != Mode::Durable) {
        why = "the file takes no writes in this run";
        return false;
    }
    if (changes.empty()) return true;
    if (!prepareWrites(why)) return false;
    auto step = [&](sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    };
    bool ok = step(m_begin);
    for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
        const std::string& key = (*it)->first;
        const StoreValue& value = (*it)->second;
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
        // A failed COMMIT (or a failed write) can leave the transaction open,
        // and an open transaction would make every later flush fail too.
        if (!sqlite3_get_autocommit(m_db)) step(m_rollback);
    }
    return ok;
}

bool StoreFile::setAside(fs::path& aside, std::string& why) {
    std::error_code ec;
    for (int n = 1; n <= 999; ++n) {
        aside = withSuffix(m_file, ".damaged-" + std::to_string(n));
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        // Never over another file: the name is free, and the data folder is this game's alone.
        fs::rename(m_file, aside, ec);
        if (ec) {
            why = ec.message();
            return false;
        }
        // A journal left beside the fresh file would be played into it.
        for (const char* companion : kCompanions) {
            const fs::path from = withSuffix(m_file, companion);
            if (!fs::exists(fs::symlink_status(from, ec))) continue;
            fs::rename(from, withSuffix(aside, companion), ec);
            if (ec) {
                why = "its " + std::string(companion + 1) + " file: " + ec.message();
                return false;
            }
        }
        return true;
    }
    why = "no free name beside it";
    return false;
}

void StoreFile::close() {
    for (sqlite3_stmt** st : {&m_begin, &m_put, &m_commit, &m_rollback}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    m_prepared = false;
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

}  // namespace rt
