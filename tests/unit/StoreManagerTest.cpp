/*
 * Checks how a store's name and path become a file name, and how a manager hands out stores by
 * that pair. The first tests call storeFileName alone, with tables of awkward names, pairs that
 * must not collide and names too long to spell out. The fixture tests then open real stores in a
 * temporary folder and look at the files on disk and at which store object comes back.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>

#include "../support/TempDir.h"
#include "runtime/store/StoreManager.h"

namespace fs = std::filesystem;
using rt::StoreValue;

namespace {

class StoreManagerTest : public ::testing::Test {
protected:
    hctest::TempDir m_temp{"hc-store-"};
    const std::filesystem::path m_root = m_temp.path();
};

}  // namespace

TEST(StoreFileName, KeepsSafeBytesAndEscapesTheRest) {
    struct Case {
        std::string name, path, expected;
    };
    // Letters, digits, '-', '_' and '.' stay; other bytes become % and two hex digits. A bare '@'
    // joins name and path, so an '@' inside either is written %40. Escaping goes by byte: the
    // three Cyrillic letters are six UTF-8 bytes and give six escapes. The explicit length 4 keeps
    // the NUL inside the name.
    const Case cases[] = {
        {"/localhost", "/", "%2Flocalhost@%2F.sqlite"},
        {"myVars", "", "myVars@.sqlite"},
        {"../x", "", "..%2Fx@.sqlite"},
        {"..", "..", "..@...sqlite"},
        {"/", "", "%2F@.sqlite"},
        {"a/b", "c\\d", "a%2Fb@c%5Cd.sqlite"},
        {"a@b", "", "a%40b@.sqlite"},
        {"A-z_0.9", "", "A-z_0.9@.sqlite"},
        {std::string("n\0ul", 4), "", "n%00ul@.sqlite"},
        {"кот", "", "%D0%BA%D0%BE%D1%82@.sqlite"},
        {"a b%", "", "a%20b%25@.sqlite"},
    };
    for (const Case& c : cases) {
        std::string file = rt::storeFileName(c.name, c.path);
        EXPECT_EQ(file, c.expected) << c.name << " | " << c.path;
        EXPECT_EQ(file.find('/'), std::string::npos);
    }
}

TEST(StoreFileName, DifferentStoresNeverShareAFile) {
    // Pairs that would meet if '@' or '%' were left unescaped: "a@b" gives a%40b@, while "a" with
    // "b" gives a@b, and the literal name "a%40b" has its own '%' escaped again.
    const std::pair<std::string, std::string> stores[] = {
        {"a@b", ""}, {"a", "b"}, {"a", "@b"}, {"a%40b", ""}, {"a", ""}, {"", "a"}, {"a/", ""}, {"a%2F", ""},
    };
    std::set<std::string> files;
    for (const auto& [name, path] : stores) files.insert(rt::storeFileName(name, path));
    // The set drops repeats, so equal sizes mean that no two pairs share a name.
    EXPECT_EQ(files.size(), std::size(stores));
}

TEST(StoreFileName, LongNamesStayShortAndDistinct) {
    // Escaped in full, 300 slashes would take 900 characters, more than common file systems allow
    // in a name. The two names differ in their last character alone, so simply cutting them short
    // would make them equal.
    std::string longName(300, '/');
    std::string a = rt::storeFileName(longName + "a", "");
    std::string b = rt::storeFileName(longName + "b", "");
    EXPECT_LE(a.size(), 200u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.substr(a.size() - 7), ".sqlite");
}

TEST_F(StoreManagerTest, HostileNamesStayInsideTheDataFolder) {
    fs::path dataDir = m_root / "data" / "deeper";  // created by the manager
    {
        rt::StoreManager stores(dataDir);
        const std::string names[] = {"../x", "/", "a/b", "..", "/etc/passwd", std::string(300, '.')};
        for (const std::string& name : names) {
            auto store = stores.open(name, "../../");
            EXPECT_FALSE(store->inMemoryOnly()) << name;
            store->set("k", StoreValue::text(name));
            EXPECT_TRUE(store->flush()) << name;
            EXPECT_EQ(store->file().parent_path(), dataDir) << name;
        }
    }
    // Nothing was written anywhere but inside the data folder.
    for (const auto& entry : fs::recursive_directory_iterator(m_root)) {
        // Folders are skipped because "data" itself lies directly under m_root.
        if (entry.is_regular_file()) {
            EXPECT_EQ(entry.path().parent_path(), dataDir) << entry.path();
        }
    }
}

TEST_F(StoreManagerTest, SameNameAndPathGiveTheSameStore) {
    rt::StoreManager stores(m_root);
    auto shared = stores.open("/localhost", "/");
    shared->set("nal", StoreValue::number(2));
    // Compares pointers: a second open returns the same object, which is why the unflushed 2 is
    // visible on the next line.
    EXPECT_EQ(stores.open("/localhost", "/"), shared);
    EXPECT_EQ(stores.open("/localhost", "/")->get("nal"), StoreValue::number(2));
    EXPECT_NE(stores.open("/localhost", ""), shared);
    EXPECT_NE(stores.open("/localhost2", "/"), shared);
    EXPECT_FALSE(stores.open("/localhost", "")->get("nal"));
}
