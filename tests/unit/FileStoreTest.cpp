/*
 * Runs a file store against a real temporary directory and checks both its results and what is
 * left on disk. Files are addressed by a folder name and a file name below the user's directory.
 * The fixture collects log lines for the length of a test, so a case can demand silence or an
 * exact number of complaints. The cases cover replacing files, refused names, failed writes,
 * things that are not regular files, and the size bound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "../support/TempDir.h"
#include "runtime/core/Log.h"
#include "runtime/files/FileStore.h"

namespace fs = std::filesystem;

namespace {

// Reads the file without going through the store, so the check does not depend on the code under
// test. A file that cannot be opened gives an empty string.
std::string firstLine(const fs::path& p) {
    std::ifstream in(p);
    std::string s;
    std::getline(in, s);
    return s;
}

class FileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldSink = rt::setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so the old one has to be back before logs is destroyed.
        rt::setLogSink(m_oldSink);
    }

    // The user's directory itself does not exist yet, as on a first run.
    fs::path userDir() const { return m_root / "data"; }

    // Directory iteration has no fixed order, so callers sort before comparing. It throws if the
    // directory does not exist.
    std::vector<std::string> entries(const fs::path& dir) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        return out;
    }

    std::vector<std::string> logs;

private:
    hctest::TempDir m_root{"hc-filestore-"};
    rt::LogSink m_oldSink;
};

TEST_F(FileStoreTest, WritesMakesTheFolderReplacesAndReadsBack) {
    rt::FileStore store(userDir());
    // The length counts the zero byte: 9 characters, the zero and 4 more make 14. Without it the
    // string would end at "return {}" and the test would not show that binary content survives.
    const std::string bytes("return {}\0tail", 14);
    ASSERT_TRUE(store.writeFile("pirolo", "cat stage 1.lua", bytes));
    EXPECT_EQ(store.pathOf("pirolo", "cat stage 1.lua"), userDir() / "pirolo" / "cat stage 1.lua");
    EXPECT_EQ(store.readFile("pirolo", "cat stage 1.lua"), bytes);

    ASSERT_TRUE(store.writeFile("pirolo", "cat stage 1.lua", "v2"));
    EXPECT_EQ(store.readFile("pirolo", "cat stage 1.lua"), "v2");
    ASSERT_TRUE(store.writeFile("pirolo", "empty", ""));
    EXPECT_EQ(store.readFile("pirolo", "empty"), "");

    // No temporary is left next to the files after a success.
    auto names = entries(userDir() / "pirolo");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"cat stage 1.lua", "empty"}));
    EXPECT_TRUE(logs.empty());
}

TEST_F(FileStoreTest, MissingFileIsQuietNullopt) {
    rt::FileStore store(userDir());
    EXPECT_FALSE(store.readFile("pirolo", "chat.lua").has_value());
    EXPECT_TRUE(logs.empty());
}

TEST_F(FileStoreTest, RefusesNamesThatLeaveTheirFolder) {
    rt::FileStore store(userDir());
    // A file next to the user's directory that a bad name could reach.
    std::ofstream(userDir().parent_path() / "outside") << "secret";
    // The length of 3 keeps the zero byte inside the name; otherwise it would be plain "a", which
    // is a valid name.
    const std::string bad[] = {"", ".", "..", "a/b", "../outside", "a\\b", std::string("a\0b", 3), "/abs"};
    for (const auto& name : bad) {
        SCOPED_TRACE(testing::PrintToString(name));
        logs.clear();
        EXPECT_FALSE(store.writeFile("pirolo", name, "x"));
        EXPECT_FALSE(store.writeFile(name, "file", "x"));
        EXPECT_FALSE(store.readFile("pirolo", name).has_value());
        // For the name "..", the joined path spells out the planted file, so here a refusal
        // matters most.
        EXPECT_FALSE(store.readFile(name, "outside").has_value());
        EXPECT_TRUE(store.pathOf(name, "file").empty());
        // The five calls above must leave four lines for each bad name, counted afresh because
        // logs is cleared at the top of the loop.
        EXPECT_EQ(logs.size(), 4u);
    }
    // The good folder name was paired with bad file names, so a refusal has to come before any
    // folder is made.
    EXPECT_FALSE(fs::exists(userDir() / "pirolo"));
    std::ifstream in(userDir().parent_path() / "outside");
    std::string still;
    in >> still;
    EXPECT_EQ(still, "secret");
}

TEST_F(FileStoreTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
    rt::FileStore store(userDir());
    ASSERT_TRUE(store.writeFile("pirolo", "chat.lua", "old"));
    // A folder where the file should go makes the final rename fail.
    fs::create_directories(userDir() / "pirolo" / "blocked" / "inner");
    EXPECT_FALSE(store.writeFile("pirolo", "blocked", "new"));
    EXPECT_EQ(logs.size(), 1u);
    // Listing the folder shows a leftover temporary under whatever name it was given.
    auto names = entries(userDir() / "pirolo");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"blocked", "chat.lua"}));
    EXPECT_EQ(store.readFile("pirolo", "chat.lua"), "old");
}

TEST_F(FileStoreTest, OnlyRegularFilesAreReadAndAWriteReplacesTheRest) {
    // Each stands where a stored file belongs; none may block or be read, and a
    // download stored over it becomes an ordinary file.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        // Whether a write over it succeeds: a rename can replace a FIFO or a link, but not a
        // folder with a file.
        bool writable;
    };
    // Opening a FIFO to read normally waits for a writer, and /dev/zero never ends, so a store
    // that simply opened and read these would hang the test.
    const Case cases[] = {
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, true},
        {"link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, true},
        {"link to a regular file",
         [this](const fs::path& p) {
             std::ofstream(userDir() / "elsewhere") << "not ours";
             fs::create_symlink(userDir() / "elsewhere", p);
         },
         true},
        {"folder", [](const fs::path& p) { fs::create_directories(p); }, false},
    };
    rt::FileStore store(userDir());
    // Must come before the loop: the makers create their entries inside these folders and do not
    // make the parents themselves.
    fs::create_directories(userDir() / "pirolo");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path p = userDir() / "pirolo" / "chat.lua";
        // Clears what the previous case left, file or folder. A link is removed itself, not its
        // target.
        fs::remove_all(p);
        c.make(p);
        logs.clear();
        EXPECT_EQ(store.readFile("pirolo", "chat.lua"), std::nullopt);
        EXPECT_EQ(logs, std::vector<std::string>{"files: not a regular file: " + p.string()});
        EXPECT_EQ(store.writeFile("pirolo", "chat.lua", "fresh"), c.writable);
        if (c.writable) {
            // symlink_status does not follow links, so a link left in place would fail here even
            // if it led to a regular file.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(p)));
            EXPECT_EQ(store.readFile("pirolo", "chat.lua"), "fresh");
        }
    }
    // Had the write followed the link, this file would now hold "fresh".
    EXPECT_EQ(firstLine(userDir() / "elsewhere"), "not ours");
}

TEST_F(FileStoreTest, AFileLargerThanTheBoundIsNotRead) {
    rt::FileStore store(userDir());
    ASSERT_TRUE(store.writeFile("pirolo", "chat.lua", std::string(1000, 'x')));
    // The bound is inclusive: 1000 bytes are refused at 999 and read whole at 1000, never cut
    // short.
    EXPECT_EQ(store.readFile("pirolo", "chat.lua", 999), std::nullopt);
    EXPECT_EQ(store.readFile("pirolo", "chat.lua", 1000), std::string(1000, 'x'));
}

}  // namespace
