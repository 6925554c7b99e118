/*
 * Checks that flushed values survive on disk, in three ways. A forked writer is killed at varying
 * moments; it reports each successful flush through a pipe, and the parent reopens the folder and
 * compares what it finds with the last report. A wrapper around SQLite's file system counts syncs
 * during a flush, and has to be registered before the store opens its database. Last, a trigger
 * makes one flush fail, and the later flushes must still write everything pending.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "../support/StoreFileSql.h"
#include "../support/TempDir.h"
#include "runtime/store/StoreManager.h"

namespace fs = std::filesystem;
using rt::StoreValue;
using testsupport::execOnFile;
using testsupport::valueOnFile;

namespace {

// With counter and companion this makes 20 entries per state, all derived from one number, so a
// mixture of two states shows up as a mismatch.
constexpr int kFillerKeys = 18;

// Long enough to span several database pages, so a torn write would show.
std::string companionFor(long long counter) {
    // The text depends on the counter alone, so the parent can rebuild it for comparison. For 12,
    // "12|" is repeated 2000 times to reach 6000 characters.
    std::string out;
    while (out.size() < 6000) out += std::to_string(counter) + "|";
    return out;
}

std::string fillerKey(int i) { return "k" + std::to_string(i); }

// The child: writes one consistent state after another, and reports each
// state whose flush returned true. Never returns.
[[noreturn]] void writeForever(const fs::path& dir, int ackFd) {
    // Opened after the fork, because an SQLite connection must not be carried from one process
    // into another.
    rt::StoreManager stores(dir);
    auto s = stores.open("/localhost", "/");
    // Continues from the state on disk, so the counter keeps growing from round to round.
    long long counter = rt::toWholeNumber(s->get("counter"));
    for (;;) {
        ++counter;
        s->set("counter", StoreValue::number(counter));
        s->set("companion", StoreValue::text(companionFor(counter)));
        for (int i = 0; i < kFillerKeys; ++i) s->set(fillerKey(i), StoreValue::number(counter));
        // _exit skips the cleanup of the test program this child was copied from. Codes 3 and 4
        // tell a failed flush from a failed report, and the parent prints them.
        if (!s->flush()) _exit(3);
        // Sent after flush() has returned true, so a number in the pipe means that state was
        // acknowledged. A write this small to a pipe is atomic, so the parent reads whole numbers.
        if (write(ackFd, &counter, sizeof counter) != sizeof counter) _exit(4);
    }
}

void sleepMs(int ms) {
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, nullptr);
}

}  // namespace

TEST(StoreDurability, KilledWriterLeavesOneWholeFlushedState) {
    hctest::TempDir temp{"hc-store-kill-"};
    const fs::path& dir = temp.path();
    // The fixed seed repeats the same delays in each run, though where the kill lands still
    // depends on scheduling.
    std::mt19937 rng(20240601);
    long long stored = 0;  // the state found after the previous round

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            writeForever(dir, fds[1]);
        }
        // The parent must drop its copy of the write end, or the reading loop below would wait
        // forever instead of seeing the end of the pipe.
        close(fds[1]);
        // If the writer dies before reporting anything, the state from the previous round is still
        // the least that must be found.
        long long acked = stored;
        long long value = 0;
        // Every other round waits for one acknowledged flush first, so the
        // rounds both cut into the first flush and into a running stream.
        if (round % 2 == 1 && read(fds[0], &value, sizeof value) == sizeof value) acked = value;
        sleepMs(std::uniform_int_distribution<int>(0, 30)(rng));
        kill(pid, SIGKILL);
        int status = 0;
        // Reaping the child comes before draining the pipe: it can send nothing more, so the loop
        // ends at the last acknowledged number.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited by itself with " << WEXITSTATUS(status);
        while (read(fds[0], &value, sizeof value) == sizeof value) acked = value;
        close(fds[0]);

        rt::StoreManager stores(dir);
        auto s = stores.open("/localhost", "/");
        // A store held in memory would make the comparisons below say nothing about the disk.
        ASSERT_FALSE(s->inMemoryOnly());
        auto counter = s->get("counter");
        // The kill came before the first state was committed. That is allowed while nothing has
        // been acknowledged, and then no other key may be there either.
        if (!counter) {
            ASSERT_EQ(acked, 0) << "an acknowledged flush was lost";
            EXPECT_TRUE(s->keys().empty());
            continue;
        }
        ASSERT_TRUE(counter->isNumber());
        long long c = counter->asNumber();
        // Nothing acknowledged is lost; at most the flush in progress at the
        // kill landed without its acknowledgement.
        EXPECT_GE(c, acked);
        // If 41 was the last number reported, 42 may already be committed, but 43 cannot be, since
        // the writer reports 42 before starting on it.
        EXPECT_LE(c, acked + 1);
        EXPECT_EQ(s->get("companion"), StoreValue::text(companionFor(c)));
        for (int i = 0; i < kFillerKeys; ++i) EXPECT_EQ(s->get(fillerKey(i)), StoreValue::number(c)) << i;
        stored = c;
    }
    // Guards against a run in which each round was killed too early to store anything, which would
    // pass the checks above.
    EXPECT_GT(stored, 0);
}

namespace {

// The default file system of SQLite, counting the syncs that reach it.
class SyncCounter {
public:
    SyncCounter() {
        s_base = sqlite3_vfs_find(nullptr);
        // Starts from a copy of the default, so whatever is not replaced below keeps working as
        // before.
        m_vfs = *s_base;
        m_vfs.zName = "hc-sync-counter";
        // SQLite allocates this many bytes per open file, so the size covers the wrapper and the
        // real file's structure behind it.
        m_vfs.szOsFile = static_cast<int>(sizeof(Wrapped)) + s_base->szOsFile;
        m_vfs.xOpen = &open;
        m_vfs.pNext = nullptr;
        // The 1 makes this the default, so connections opened from now on without naming a file
        // system go through the counter.
        sqlite3_vfs_register(&m_vfs, 1);
        s_syncs = 0;
    }
    ~SyncCounter() { sqlite3_vfs_unregister(&m_vfs); }
    static int syncs() { return s_syncs; }

private:
    struct Wrapped {
        // Must stay the first member: SQLite passes around a pointer to it, which is cast back to
        // Wrapped.
        sqlite3_file base;
        sqlite3_file* real;  // right behind this, in the same allocation
    };
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<Wrapped*>(f)->real; }
    static const sqlite3_io_methods* io(sqlite3_file* f) { return real(f)->pMethods; }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        auto* w = reinterpret_cast<Wrapped*>(f);
        w->real = reinterpret_cast<sqlite3_file*>(w + 1);
        int rc = s_base->xOpen(s_base, name, w->real, flags, outFlags);
        // SQLite calls xClose after a failed open if the methods are set, so a null from the real
        // file is passed on as null.
        w->base.pMethods = w->real->pMethods ? &methods(w->real->pMethods->iVersion) : nullptr;
        return rc;
    }

    static sqlite3_io_methods& methods(int version) {
        // Built once, on the first call. The lambdas capture nothing, as they must convert to the
        // plain function pointers SQLite expects, and each one forwards to the real file.
        static sqlite3_io_methods m = [] {
            sqlite3_io_methods m{};
            m.xClose = [](sqlite3_file* f) { return io(f)->xClose(real(f)); };
            m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return io(f)->xRead(real(f), b, n, o); };
            m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
                return io(f)->xWrite(real(f), b, n, o);
            };
            m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return io(f)->xTruncate(real(f), size); };
            m.xSync = [](sqlite3_file* f, int flags) {
                ++s_syncs;
                return io(f)->xSync(real(f), flags);
            };
            m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return io(f)->xFileSize(real(f), size); };
            m.xLock = [](sqlite3_file* f, int level) { return io(f)->xLock(real(f), level); };
            m.xUnlock = [](sqlite3_file* f, int level) { return io(f)->xUnlock(real(f), level); };
            m.xCheckReservedLock = [](sqlite3_file* f, int* out) { return io(f)->xCheckReservedLock(real(f), out); };
            m.xFileControl = [](sqlite3_file* f, int op, void* arg) { return io(f)->xFileControl(real(f), op, arg); };
            m.xSectorSize = [](sqlite3_file* f) { return io(f)->xSectorSize(real(f)); };
            m.xDeviceCharacteristics = [](sqlite3_file* f) { return io(f)->xDeviceCharacteristics(real(f)); };
            m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                return io(f)->xShmMap(real(f), page, size, extend, out);
            };
            m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return io(f)->xShmLock(real(f), offset, n, flags);
            };
            m.xShmBarrier = [](sqlite3_file* f) { io(f)->xShmBarrier(real(f)); };
            m.xShmUnmap = [](sqlite3_file* f, int del) { return io(f)->xShmUnmap(real(f), del); };
            m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return io(f)->xFetch(real(f), o, n, p); };
            m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return io(f)->xUnfetch(real(f), o, p); };
            return m;
        }();
        // Only what the real file offers: the version says which members it has.
        m.iVersion = std::min(version, 3);
        return m;
    }

    // Static because SQLite calls back through plain functions that have no object to reach.
    static inline sqlite3_vfs* s_base = nullptr;
    static inline int s_syncs = 0;
    sqlite3_vfs m_vfs{};
};

struct DurabilityFolder : ::testing::Test {
    hctest::TempDir temp{"hc-store-sync-"};
    const fs::path& dir = temp.path();
};

}  // namespace

TEST_F(DurabilityFolder, EveryFlushThatWritesIsSyncedToTheDisk) {
    // Declared before the stores, so it is registered before they open a file and unregistered
    // after they are destroyed.
    SyncCounter counter;
    rt::StoreManager stores(dir);
    auto s = stores.open("/localhost", "/");
    ASSERT_FALSE(s->inMemoryOnly());
    for (int round = 1; round <= 3; ++round) {
        // A new value each round gives the flush something to write.
        s->set("score", StoreValue::text(std::to_string(round)));
        const int before = SyncCounter::syncs();
        ASSERT_TRUE(s->flush());
        // Synced before flush() says yes: a power cut after it keeps the score.
        EXPECT_GE(SyncCounter::syncs() - before, 1) << "round " << round;
    }
}

TEST_F(DurabilityFolder, AFailedFlushLeavesTheLaterOnesWorking) {
    rt::StoreManager stores(dir);
    auto s = stores.open("myVars");
    s->set("var1", StoreValue::text("1"));
    ASSERT_TRUE(s->flush());
    // Another writer's rule refuses one value, in the middle of the flush's transaction.
    execOnFile(s->file(),
               "CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.value = 'refused' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Two changes are now pending, and the trigger refuses one of them.
    s->set("var2", StoreValue::text("2"));
    s->set("var1", StoreValue::text("refused"));
    EXPECT_FALSE(s->flush());
    // Var1 gets an acceptable value, but var2 is not set again. The next flush can write it only
    // if the failed one left it pending.
    s->set("var1", StoreValue::text("3"));
    EXPECT_TRUE(s->flush()) << "one failed flush broke the next";
    s->set("var3", StoreValue::text("4"));
    EXPECT_TRUE(s->flush());
    // Read from the file, not through the store, whose memory could hide a value that was never
    // written.
    EXPECT_EQ(valueOnFile(s->file(), "var1"), "3");
    EXPECT_EQ(valueOnFile(s->file(), "var2"), "2");
    EXPECT_EQ(valueOnFile(s->file(), "var3"), "4");
}
