// Passing problems of a store file: another process holding its lock at the
// start, a disk that refuses writes for a while, and a folder that takes none.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/ReadOnlyPath.h"
#include "../support/TempDir.h"
#include "../support/StoreLockHolder.h"
#include "runtime/core/Log.h"
#include "runtime/store/StoreManager.h"

namespace fs = std::filesystem;
using rt::StoreValue;

namespace {

// Each test starts from a closed store file that holds nal = 7, and reads what the runtime logged
// from m_log.
class StoreFileTest : public ::testing::Test {
protected:
    // The sink goes in first, so m_log would also hold lines from writing the seed; tests that
    // expect exactly one line rely on the seed logging none. Manager and store are locals, so they
    // are gone before the test body opens the file again.
    void SetUp() override {
        m_previousSink = rt::setLogSink([this](const std::string& line) { m_log.push_back(line); });
        rt::StoreManager stores(m_dir);
        auto s = stores.open("/localhost", "/");
        s->set("nal", StoreValue::number(7));
        ASSERT_TRUE(s->flush());
    }
    // The sink captures this, so it has to be replaced before the fixture dies, or a later log
    // line would be pushed into a destroyed vector.
    void TearDown() override {
        rt::setLogSink(m_previousSink);
    }
    fs::path file() const { return m_dir / rt::storeFileName("/localhost", "/"); }

    hctest::TempDir m_temp{"hc-storefile-"};
    // Initialised from m_temp, so it must stay declared after it.
    const std::filesystem::path m_dir = m_temp.path();
    std::vector<std::string> m_log;
    rt::LogSink m_previousSink;
};

// Writes past `bytes` fail as on a full disk while it lives.
class FileSizeLimit {
public:
    // Lowers just the soft limit. The hard limit stays as it was, which lets the destructor raise
    // the soft one again without privileges. The limit holds for the whole process, so keep the
    // scope small.
    explicit FileSizeLimit(rlim_t bytes) {
        signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }

private:
    rlimit m_saved{};
};

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(StoreFileTest, StoreInAReadOnlyFolderIsPlayedOnWithChangesInMemory) {
    // SQLite keeps its write-ahead log and shared memory under these suffixes. Without them the
    // single file holds all the data, so comparing its bytes before and after is enough.
    for (const char* companion : {"-wal", "-shm"})
        ASSERT_FALSE(fs::exists(file().string() + companion)) << "a closed store leaves only its file";
    const std::string before = bytesOf(file());
    {
        hctest::ReadOnlyPath readOnly(m_dir);
        if (!readOnly.ok()) GTEST_SKIP() << "the folder cannot be made read-only here";
        rt::StoreManager stores(m_dir);
        auto s = stores.open("/localhost", "/");
        EXPECT_TRUE(s->inMemoryOnly());
        EXPECT_EQ(s->get("nal"), StoreValue::number(7));
        // An ASSERT, because the next lines index m_log[0].
        ASSERT_EQ(m_log.size(), 1u);
        EXPECT_NE(m_log[0].find(file().string()), std::string::npos) << m_log[0];
        EXPECT_NE(m_log[0].find("read-only folder"), std::string::npos) << m_log[0];
        s->set("nal", StoreValue::number(8));
        EXPECT_EQ(s->get("nal"), StoreValue::number(8));
        EXPECT_FALSE(s->flush());
        // The refused flush adds no second line; opening the store already reported the problem.
        EXPECT_EQ(m_log.size(), 1u);
    }
    EXPECT_EQ(bytesOf(file()), before);
    // The 8 lived in the closed store alone, so a new manager reads 7 again.
    rt::StoreManager stores(m_dir);
    EXPECT_EQ(stores.open("/localhost", "/")->get("nal"), StoreValue::number(7));
}

TEST_F(StoreFileTest, StartWaitsForALockHeldForAMoment) {
    hctest::StoreLockHolder holder(file(), std::chrono::milliseconds(500));
    ASSERT_TRUE(holder.holding());
    const auto begin = std::chrono::steady_clock::now();
    rt::StoreManager stores(m_dir);
    // The wait happens in the manager's constructor, before any store is opened. Part of the 500
    // ms hold has already run when begin is taken, so the bound is 300 ms and not 500.
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(300));
    EXPECT_EQ(holder.exitCode(), 0);
    auto s = stores.open("/localhost", "/");
    EXPECT_FALSE(s->inMemoryOnly());
    EXPECT_EQ(s->get("nal"), StoreValue::number(7));
    EXPECT_EQ(s->get("stage"), StoreValue::text("1"));  // what the holder wrote before letting go
    s->set("nal", StoreValue::number(6));
    EXPECT_TRUE(s->flush());
    // The streamed m_log[0] is evaluated only when the check fails, that is, when there is a line
    // to show.
    EXPECT_TRUE(m_log.empty()) << m_log[0];
}

TEST_F(StoreFileTest, FileLockedPastTheWaitIsNeverWritten) {
    // The hold of 1500 ms far outlasts the 200 ms the manager is allowed to wait below, so the
    // manager gives up while the file is still locked.
    hctest::StoreLockHolder holder(file(), std::chrono::milliseconds(1500));
    ASSERT_TRUE(holder.holding());
    {
        rt::StoreManager stores(m_dir, std::chrono::milliseconds(200));
        auto s = stores.open("/localhost", "/");
        EXPECT_TRUE(s->inMemoryOnly());
        // The file holds nal = 7, but it was not read, so the value counts as missing.
        EXPECT_FALSE(s->get("nal"));
        ASSERT_EQ(m_log.size(), 1u);
        EXPECT_NE(m_log[0].find(file().string()), std::string::npos) << m_log[0];
        // The run goes on in memory...
        s->set("nal", StoreValue::text("3"));
        EXPECT_EQ(s->get("nal"), StoreValue::text("3"));
        // The holder's end is checked before the flush, so the flush is refused because the store
        // stays in memory, not because of a lock still held.
        EXPECT_EQ(holder.exitCode(), 0);
        // ...and never writes its first-run values over the file it did not read.
        EXPECT_FALSE(s->flush());
    }
    EXPECT_EQ(m_log.size(), 1u);
    rt::StoreManager stores(m_dir);
    auto s = stores.open("/localhost", "/");
    EXPECT_EQ(s->get("nal"), StoreValue::number(7));
    EXPECT_EQ(s->get("stage"), StoreValue::text("1"));
}

TEST_F(StoreFileTest, WritesRefusedByTheDiskWaitForALaterFlush) {
    {
        rt::StoreManager stores(m_dir);
        auto s = stores.open("/localhost", "/");
        // Declared outside the limit's block, so the store opened on the full disk can be flushed
        // once there is room.
        std::shared_ptr<rt::LocalStore> fresh;
        {
            // With a limit of one byte practically any file write fails. One store was opened
            // before the limit and one is opened under it, which covers both an existing file and
            // a new one.
            FileSizeLimit full(1);
            fresh = stores.open("myVars");  // a new file on a full disk
            s->set("nal", StoreValue::number(4));
            EXPECT_FALSE(s->flush());
            s->set("zvuk", StoreValue::text("0"));
            EXPECT_FALSE(s->flush());
            fresh->set("score", StoreValue::number(12));
            EXPECT_FALSE(fresh->flush());
            EXPECT_EQ(s->get("nal"), StoreValue::number(4));  // the run plays on
        }
        // One line for each store's run of failures, not one per flush.
        EXPECT_EQ(m_log.size(), 2u);
        // Unlike a locked file or a read-only folder, a refused write does not cut the store off
        // from its file. The changes stay pending, and one later flush writes those of both failed
        // flushes.
        EXPECT_FALSE(s->inMemoryOnly());
        EXPECT_TRUE(s->flush());
        EXPECT_TRUE(fresh->flush());
    }
    rt::StoreManager stores(m_dir);
    auto s = stores.open("/localhost", "/");
    EXPECT_EQ(s->get("nal"), StoreValue::number(4));
    EXPECT_EQ(s->get("zvuk"), StoreValue::text("0"));
    EXPECT_EQ(stores.open("myVars")->get("score"), StoreValue::number(12));
}
