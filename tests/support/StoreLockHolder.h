#pragma once
// Another process that takes a store file's SQLite lock, as a second writer
// would, writes one row and lets go after a while: for tests of the wait at
// the start.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace hctest {

class StoreLockHolder {
public:
    // Returns once the lock is held; the row ('stage', '1') is in the file
    // when the holder lets go.
    StoreLockHolder(const std::filesystem::path& file, std::chrono::milliseconds hold) {
        int ready[2];
        if (pipe(ready) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            sqlite3* db = nullptr;
            if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) _exit(3);
            const char* sql =
                "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                " INSERT OR REPLACE INTO entries VALUES ('stage', '1');";
            if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) _exit(4);
            char one = 1;
            if (write(ready[1], &one, 1) != 1) _exit(5);
            std::this_thread::sleep_for(hold);
            if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) _exit(6);
            sqlite3_close(db);
            _exit(0);
        }
        close(ready[1]);
        char one = 0;
        m_holding = m_pid > 0 && read(ready[0], &one, 1) == 1;
        close(ready[0]);
    }
    ~StoreLockHolder() { exitCode(); }
    StoreLockHolder(const StoreLockHolder&) = delete;
    StoreLockHolder& operator=(const StoreLockHolder&) = delete;

    bool holding() const { return m_holding; }
    // Waits for the holder to end; 0 when it wrote and let go as planned.
    int exitCode() {
        if (m_pid > 0) {
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            m_pid = -1;
        }
        return m_exit;
    }

private:
    pid_t m_pid = -1;
    bool m_holding = false;
    int m_exit = -1;
};

}  // namespace hctest
