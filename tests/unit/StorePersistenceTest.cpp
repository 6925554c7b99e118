/*
 * Checks what a store keeps on disk from one run to the next, with a new StoreManager on the same
 * folder standing for the next run. Tests write and flush through one manager, let it go, then
 * read through another. In between, some change the file directly with SQL or replace it with
 * something that is not a store. The fixture collects log lines, so tests can also check what is
 * reported and that ordinary runs stay silent.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "../support/StoreFileSql.h"
#include "runtime/core/Log.h"
#include "runtime/store/StoreManager.h"

namespace fs = std::filesystem;
using rt::StoreValue;
using testsupport::execOnFile;

namespace {

class StorePersistenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda holds this, so TearDown has to put the old sink back before m_log is
        // destroyed.
        m_previousSink = rt::setLogSink([this](const std::string& line) { m_log.push_back(line); });
    }
    void TearDown() override {
        rt::setLogSink(m_previousSink);
    }
    // The empty default path matches stores.open(name) with a single argument, so both mean the
    // same file.
    fs::path fileOf(const std::string& name, const std::string& path = "") {
        return m_dir / rt::storeFileName(name, path);
    }
    // Gives an empty string when the file cannot be opened, so a missing file looks like an empty
    // one.
    static std::string readAll(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    hctest::TempDir m_temp{"hc-store-"};
    const std::filesystem::path m_dir = m_temp.path();
    std::vector<std::string> m_log;
    rt::LogSink m_previousSink;
};

}  // namespace

TEST_F(StorePersistenceTest, FlushedValuesComeBackWithTheirKind) {
    // The quotes would break a statement built by pasting the key in, so this key comes back only
    // if keys are passed as data.
    const std::string awkwardKey = "'); DROP TABLE entries; --";
    // The explicit length keeps the NUL; built from the bare literal, the string would end after
    // "a".
    const std::string withNul("a\0b", 3);
    {
        rt::StoreManager stores(m_dir);
        auto s = stores.open("/localhost", "/");
        s->set("nal", StoreValue::text("3"));
        s->set("nal", StoreValue::number(0));  // the last write wins
        s->set("zero", StoreValue::text("0"));
        s->set("big", StoreValue::number(LLONG_MIN));
        s->set("ru", StoreValue::text("Кот найден"));
        s->set(awkwardKey, StoreValue::text("\"; DELETE FROM entries"));
        s->set(withNul, StoreValue::text(withNul));
        s->set("", StoreValue::text("empty key"));
        EXPECT_EQ(s->get("nal"), StoreValue::number(0));  // seen before any flush
        EXPECT_TRUE(s->flush());
    }
    // The first manager is gone, so what is read from here on comes from the file.
    rt::StoreManager again(m_dir);
    auto s = again.open("/localhost", "/");
    EXPECT_FALSE(s->inMemoryOnly());
    EXPECT_EQ(s->get("nal"), StoreValue::number(0));
    EXPECT_EQ(s->get("zero"), StoreValue::text("0"));
    EXPECT_EQ(s->get("big"), StoreValue::number(LLONG_MIN));
    EXPECT_EQ(s->get("ru"), StoreValue::text("Кот найден"));
    EXPECT_EQ(s->get(awkwardKey), StoreValue::text("\"; DELETE FROM entries"));
    EXPECT_EQ(s->get(withNul), StoreValue::text(withNul));
    EXPECT_EQ(s->get(""), StoreValue::text("empty key"));
    EXPECT_FALSE(s->get("missing"));
    // nal was set twice but is one key, which makes seven with zero, big, ru, the two awkward keys
    // and the empty one. Asking for "missing" added none.
    EXPECT_EQ(s->keys().size(), 7u);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(StorePersistenceTest, OnlyFlushedWritesSurviveAndEachFlushWritesWhatChanged) {
    {
        rt::StoreManager stores(m_dir);
        auto s = stores.open("myVars");
        s->set("a", StoreValue::text("1"));
        s->set("b", StoreValue::number(1));
        s->flush();
        // The store is dropped with this change pending. The next block still reads "1", which
        // shows that closing a store does not flush it.
        s->set("a", StoreValue::text("2"));  // never flushed
    }
    {
        rt::StoreManager stores(m_dir);
        auto s = stores.open("myVars");
        EXPECT_EQ(s->get("a"), StoreValue::text("1"));
        EXPECT_EQ(s->get("b"), StoreValue::number(1));
    }
    // Rows removed behind the store's back show what a flush writes: only the
    // keys set since the last flush, never every key the store holds.
    execOnFile(fileOf("myVars"), "DELETE FROM entries WHERE key = 'b'");
    {
        rt::StoreManager stores(m_dir);
        auto s = stores.open("myVars");
        EXPECT_FALSE(s->get("b"));
        s->set("b", StoreValue::number(5));
        s->set("c", StoreValue::text("x"));
        EXPECT_TRUE(s->flush());
        // Empties the table while the store still holds b and c in memory. The next flush writes c
        // alone, as b was already flushed; if it wrote everything, b would turn up in the final
        // key list too.
        execOnFile(fileOf("myVars"), "DELETE FROM entries");
        s->set("c", StoreValue::text("y"));
        EXPECT_TRUE(s->flush());
        EXPECT_TRUE(s->flush());  // nothing changed: nothing to write
    }
    rt::StoreManager stores(m_dir);
    auto s = stores.open("myVars");
    EXPECT_EQ(s->keys(), (std::vector<std::string>{"c"}));
    EXPECT_EQ(s->get("c"), StoreValue::text("y"));
}

TEST_F(StorePersistenceTest, ForeignValueTypesAreReadLoosely) {
    {
        rt::StoreManager stores(m_dir);
        auto s = stores.open("m7V");
        // Flushing one value creates the file and its entries table, which the INSERT below needs.
        s->set("seed", StoreValue::text("x"));
        s->flush();
    }
    // The INSERT names no columns, so it relies on the table having exactly two, key before value.
    // Real numbers are cut toward zero (3.9 to 3, -2.5 to -2), 1e300 is clamped to the largest
    // number, the blob bytes 68 69 read as the text "hi", and NULL counts as missing.
    execOnFile(fileOf("m7V"),
               "INSERT INTO entries VALUES ('real', 3.9), ('negreal', -2.5), ('huge', 1e300),"
               " ('blob', x'6869'), ('null', NULL), ('int', 12)");
    rt::StoreManager stores(m_dir);
    auto s = stores.open("m7V");
    EXPECT_EQ(s->get("real"), StoreValue::number(3));
    EXPECT_EQ(s->get("negreal"), StoreValue::number(-2));
    EXPECT_EQ(s->get("huge"), StoreValue::number(LLONG_MAX));
    EXPECT_EQ(s->get("blob"), StoreValue::text("hi"));
    EXPECT_FALSE(s->get("null"));
    EXPECT_EQ(s->get("int"), StoreValue::number(12));
    EXPECT_EQ(s->get("seed"), StoreValue::text("x"));
}

TEST_F(StorePersistenceTest, DamagedFileIsSetAsideAndAFreshStoreStarts) {
    std::string damaged;
    {
        // A real store file whose pages after the header are overwritten.
        rt::StoreManager stores(m_dir);
        auto s = stores.open("damaged-source");
        // 200 values of 100 characters are 20000 bytes, enough to spread the file over several
        // pages and pass the size check below.
        for (int i = 0; i < 200; ++i) s->set("k" + std::to_string(i), StoreValue::text(std::string(100, 'v')));
        s->flush();
    }
    // Takes the file out of write-ahead logging, so the bytes read next are the whole database,
    // with nothing left in a side file.
    execOnFile(fileOf("damaged-source"), "PRAGMA journal_mode=DELETE");
    damaged = readAll(fileOf("damaged-source"));
    ASSERT_GT(damaged.size(), 8192u);
    // SQLite's file header is 100 bytes long. Starting right after it keeps the file recognisable
    // as a database while its content no longer makes sense.
    for (size_t i = 100; i < damaged.size(); ++i) damaged[i] = static_cast<char>(i * 7 + 3);

    // The inner lambda copies the bytes, since it is called long after this parameter is gone.
    auto writeBytes = [](std::string bytes) {
        return [bytes](const fs::path& file) {
            std::ofstream out(file, std::ios::binary);
            out << bytes;
        };
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    // Three kinds of trouble: bytes SQLite cannot read, sound databases whose tables are not those
    // of a store, and things at the path that are not regular files.
    const Case cases[] = {
        {"garbage", writeBytes(std::string(5000, '\x5a'))},
        {"text file", writeBytes("this is not a database at all\n")},
        {"sqlite header, broken body", writeBytes(damaged)},
        {"another table shape",
         [this](const fs::path& file) { execOnFile(file, "CREATE TABLE entries (a INTEGER); INSERT INTO entries VALUES (1)"); }},
        {"key not the primary key",
         [this](const fs::path& file) { execOnFile(file, "CREATE TABLE entries (key TEXT, value)"); }},
        {"another kind of database", [this](const fs::path& file) { execOnFile(file, "CREATE TABLE cats (name TEXT)"); }},
        {"a folder", [](const fs::path& file) { fs::create_directories(file / "inside"); }},
        {"a pipe", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a file name of its own, so each one expects the suffix .damaged-1.
        const std::string name = std::string("bad ") + c.what;
        const fs::path file = fileOf(name);
        c.make(file);
        // Opening a pipe for reading blocks until something writes to it, so only regular files
        // are read here.
        const auto before = fs::is_regular_file(file) ? readAll(file) : std::string();
        const fs::path aside = fs::path(file.string() + ".damaged-1");
        m_log.clear();
        {
            rt::StoreManager stores(m_dir);
            auto s = stores.open(name);
            EXPECT_FALSE(s->inMemoryOnly());
            EXPECT_TRUE(s->keys().empty());
            // One line names the damaged file and where it is kept now.
            ASSERT_EQ(m_log.size(), 1u);
            // The closing quote matters: without it the search would also match inside the longer
            // name of the file set aside.
            EXPECT_NE(m_log[0].find("'" + file.string() + "'"), std::string::npos) << m_log[0];
            EXPECT_NE(m_log[0].find("'" + aside.string() + "'"), std::string::npos) << m_log[0];
            s->set("zvuk", StoreValue::text("0"));
            EXPECT_TRUE(s->flush());
        }
        // Kept as it was, never deleted.
        EXPECT_EQ(fs::status(aside).type(), fs::symlink_status(aside).type());
        // Bytes can be compared for regular files; for the folder and the pipe it is enough that
        // they still exist.
        if (fs::is_regular_file(aside)) EXPECT_EQ(readAll(aside), before);
        else EXPECT_TRUE(fs::exists(aside));
        // The next run plays on what this one flushed, and finds nothing to set aside.
        m_log.clear();
        rt::StoreManager stores(m_dir);
        EXPECT_EQ(stores.open(name)->get("zvuk"), StoreValue::text("0"));
        EXPECT_TRUE(m_log.empty()) << m_log[0];
    }
}

TEST_F(StorePersistenceTest, SecondDamageIsKeptUnderTheNextName) {
    // Round 2 overwrites the fresh store that round 1 left behind. By then .damaged-1 is taken, so
    // the second file must get the next number and must not replace the first.
    for (int round = 1; round <= 2; ++round) {
        {
            std::ofstream out(fileOf("twice"), std::ios::binary);
            out << "damage " << round << std::string(600, '#');
        }
        rt::StoreManager stores(m_dir);
        EXPECT_FALSE(stores.open("twice")->inMemoryOnly());
    }
    // "damage 1" is eight characters long, so the prefix tells which round's file was kept under
    // which name.
    EXPECT_EQ(readAll(fileOf("twice").string() + ".damaged-1").substr(0, 8), "damage 1");
    EXPECT_EQ(readAll(fileOf("twice").string() + ".damaged-2").substr(0, 8), "damage 2");
}
