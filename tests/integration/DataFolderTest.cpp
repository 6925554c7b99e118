// The data folder through the real game: a damaged store file and the run
// after it, a lock held for a moment at the start, a second game on one
// folder, a read-only store file or folder and a disk that refuses writes for a while.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/ReadOnlyPath.h"
#include "../support/StoreLockHolder.h"
#include "DriverRun.h"
#include "runtime/store/StoreManager.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Takes the name from the game's own function, so the tests damage, lock or protect the very file
// that the scripts' "store /localhost" commands use.
fs::path sharedStoreFile(const fs::path& data) {
    return data / rt::storeFileName("/localhost", "/");
}

// The log lines of the last driver run on `data` that contain `needle`.
std::vector<std::string> logLinesWith(const fs::path& data, const std::string& needle) {
    std::ifstream in(data / "stderr.txt");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (line.find(needle) != std::string::npos) out.push_back(line);
    return out;
}

// A driver that holds the folder until it is stopped: it has started the
// game when the constructor returns.
class RunningDriver {
public:
    explicit RunningDriver(const fs::path& data) {
        // The driver reads its script from `in` and answers on `out`; index 0 is the reading end
        // of each pipe, index 1 the writing end.
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        // Its messages are dropped, so they cannot mix with the stderr.txt of a second driver on
        // the same folder.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // Runs after the dup2 actions, as file actions are carried out in the order they were
        // added. A copy of in[1] left in the child would keep its own input from ever reaching end
        // of file.
        for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
        std::string dataArg = data.string();
        char* argv[] = {const_cast<char*>(HC_DRIVER_PATH), const_cast<char*>("--data"), dataArg.data(), nullptr};
        if (posix_spawn(&m_pid, HC_DRIVER_PATH, &actions, nullptr, argv, environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent gives up the child's ends. With out[1] still open here, the fgets below would
        // wait forever if the child died without an answer.
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = fdopen(out[0], "r");
        const std::string script = "start\nscreen\n";
        char line[64] = {};
        // Blocks until the answer to "screen" arrives. Commands are answered in order, so a "1"
        // means that "start" has been carried out and the folder is taken.
        m_started = write(m_in, script.data(), script.size()) == static_cast<ssize_t>(script.size()) && m_out &&
                    fgets(line, sizeof line, m_out) && std::string(line) == "1\n";
    }
    ~RunningDriver() { kill(SIGKILL); }
    bool started() const { return m_started; }
    // Ends it the hard way: no clean-up of its own runs, only the kernel's.
    void kill(int signal) {
        // Makes a second call harmless: after an explicit kill() the destructor finds -1 and does
        // nothing.
        if (m_pid <= 0) return;
        ::kill(m_pid, signal);
        // Waits for the process to be gone, so the kernel has released its locks before the caller
        // starts another game on the folder.
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        close(m_in);
        if (m_out) fclose(m_out);
        m_out = nullptr;
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    FILE* m_out = nullptr;
    bool m_started = false;
};

}  // namespace

// The first run must move the damaged entry away, start on a fresh store and keep what it writes;
// the second must find those values and have nothing to report.
TEST(DataFolder, DamagedStoreIsSetAsideAndTheNextRunSeesWhatThisOneFlushed) {
    struct Case {
        const char* what;
        void (*make)(const fs::path&);
    };
    // One entry opens but holds no database, the other cannot be opened as a file at all.
    const Case cases[] = {
        {"not a database", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(3000, 'x'); }},
        {"a folder", [](const fs::path& f) { fs::create_directories(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hctest::TempDir dir;
        const fs::path data = dir.path() / "data";
        fs::create_directories(data);
        const fs::path file = sharedStoreFile(data);
        const fs::path aside = file.string() + ".damaged-1";
        c.make(file);
        // Noted before the run, because afterwards a new store stands under this name and the
        // original is found only under `aside`.
        const bool wasFolder = fs::is_directory(file);

        // A first start on a fresh store, which the player's changes reach.
        auto first = hctest::runDriver("start\nstore /localhost nal\nstore-set /localhost zvuk text 0\n", data);
        EXPECT_EQ(first.exitCode, 0);
        EXPECT_EQ(first.lines, (std::vector<std::string>{"text \"3\""}));
        auto lines = logLinesWith(data, "damaged");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("'" + file.string() + "'"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("'" + aside.string() + "'"), std::string::npos) << lines[0];
        EXPECT_EQ(fs::is_directory(aside), wasFolder);
        // The damaged bytes are kept unchanged, not just the name; a folder has no content to
        // compare.
        if (!wasFolder) {
            EXPECT_EQ(hctest::readWholeFile(aside), std::string(3000, 'x'));
        }

        auto second = hctest::runDriver("start\nstore /localhost zvuk\nstore /localhost nal\n", data);
        // The "0" was set by the first run. A store replaced once more would have lost it, and the
        // damage would have been logged again.
        EXPECT_EQ(second.lines, (std::vector<std::string>{"text \"0\"", "text \"3\""}));
        EXPECT_TRUE(logLinesWith(data, "damaged").empty());
        EXPECT_TRUE(fs::exists(aside));
    }
}

// A lock that goes away after half a second must delay the start, not make the game treat the
// store as damaged or play on without it.
TEST(DataFolder, LockHeldForAMomentAtTheStartIsWaitedFor) {
    hctest::TempDir dir;
    const fs::path data = dir.path() / "data";
    // Creates the store file and a value that differs from the "3" a fresh store starts with, so
    // the two cannot be confused later.
    hctest::runDriver("store-set /localhost nal int 5\n", data);
    hctest::StoreLockHolder holder(sharedStoreFile(data), std::chrono::milliseconds(500));
    ASSERT_TRUE(holder.holding());
    auto r = hctest::runDriver("start\nstore /localhost nal\nstore /localhost stage\nstore-set /localhost nal int 6\n",
                               data);
    EXPECT_EQ(holder.exitCode(), 0);
    EXPECT_EQ(r.exitCode, 0);
    // The holder's row is read, so nothing of the store was missed.
    EXPECT_EQ(r.lines, (std::vector<std::string>{"int 5", "text \"1\""}));
    EXPECT_TRUE(logLinesWith(data, "store file").empty());
    // The change made after the wait reached the file too, so the run was not playing on memory
    // alone.
    EXPECT_EQ(hctest::runDriver("store /localhost nal\n", data).lines, std::vector<std::string>{"int 6"});
}

// The refused game must leave no trace: its script would set nal to 1, and the last check still
// expects the 5 written at the beginning.
TEST(DataFolder, SecondGameOnOneFolderStopsAtOnceNamingIt) {
    hctest::TempDir dir;
    const fs::path data = dir.path() / "data";
    hctest::runDriver("store-set /localhost nal int 5\n", data);
    RunningDriver running(data);
    ASSERT_TRUE(running.started());

    const std::string message =
        "the data folder '" + data.string() + "' is in use by another running game; close that one first";
    auto second = hctest::runDriver("start\nstore-set /localhost nal int 1\nstore /localhost nal\n", data);
    // The driver ends with 2 and the desktop game with 1, though both print the same message after
    // their own name.
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_TRUE(second.lines.empty());
    EXPECT_EQ(hctest::readWholeFile(data / "stderr.txt"), "hidden-cats-driver: " + message + "\n");

    // The desktop game stops before it opens a window.
    const fs::path desktopErr = dir.path() / "desktop.txt";
    // The dummy drivers let SDL do without a display or sound device, so a failure here comes from
    // the folder and not from the machine.
    const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + HC_DESKTOP_PATH +
                            "' --data '" + data.string() + "' >/dev/null 2>'" + desktopErr.string() + "'";
    // system() returns a wait status, not the exit code, hence the macros.
    int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(hctest::readWholeFile(desktopErr), "hidden-cats: " + message + "\n");

    // A killed game leaves the folder free, and its store as it was.
    running.kill(SIGKILL);
    auto after = hctest::runDriver("store /localhost nal\n", data);
    EXPECT_EQ(after.exitCode, 0);
    EXPECT_EQ(after.lines, std::vector<std::string>{"int 5"});
}

// Changes must show within the run that made them, while the file keeps its bytes and the next run
// reads the old values.
TEST(DataFolder, ReadOnlyStoreFileOrFolderIsPlayedOnWithChangesInMemory) {
    struct Case {
        const char* what;
        bool folder;  // the whole data folder, else only the store file
        const char* logged;
    };
    const Case cases[] = {{"read-only file", false, "is read-only"}, {"read-only folder", true, "read-only folder"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hctest::TempDir dir;
        const fs::path data = dir.path() / "data";
        hctest::runDriver("store-set /localhost nal int 5\nstore-set /localhost zvuk text 1\n", data);
        const fs::path file = sharedStoreFile(data);
        const std::string before = hctest::readWholeFile(file);
        {
            // Lives in its own block, so the guard is destroyed before the run that follows. The
            // `continue` below leaves that block as well and goes on to the next case.
            hctest::ReadOnlyPath readOnly(c.folder ? data : file);
            if (!readOnly.ok()) {
                std::printf("skipped: the %s cannot be made here\n", c.what);
                continue;
            }
            auto r = hctest::runDriver(
                "start\nstore /localhost nal\nstore-set /localhost zvuk text 0\nstore /localhost zvuk\n"
                "store-set /localhost nal int 4\nstore /localhost nal\n",
                data);
            EXPECT_EQ(r.exitCode, 0);
            EXPECT_EQ(r.lines, (std::vector<std::string>{"int 5", "text \"0\"", "int 4"}));
            auto lines = logLinesWith(data, file.string());
            // Two values are changed, yet the file is named in one line only: the condition is
            // reported once, not for each refused write.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
            // Compares whole contents, so even a rewrite that kept the same values would be
            // noticed if it altered a byte.
            EXPECT_EQ(hctest::readWholeFile(file), before);
        }
        auto next = hctest::runDriver("store /localhost zvuk\nstore /localhost nal\n", data);
        EXPECT_EQ(next.lines, (std::vector<std::string>{"text \"1\"", "int 5"}));
    }
}

// Changes refused by the disk must stay pending: the single store-set after "disk-full no" has to
// carry zvuk and nal to the file along with its own vibra.
TEST(DataFolder, FlushesRefusedByAFullDiskAreWrittenOnceItTakesWritesAgain) {
    hctest::TempDir dir;
    const fs::path data = dir.path() / "data";
    hctest::runDriver("store-set /localhost nal int 5\n", data);
    auto r = hctest::runDriver(
        "start\ndisk-full yes\nstore-set /localhost zvuk text 0\nstore-set /localhost nal int 4\n"
        "store /localhost nal\ndisk-full no\nstore-set /localhost vibra text 0\n",
        data);
    EXPECT_EQ(r.exitCode, 0);
    // Read while the disk still refuses writes, so this 4 comes from memory.
    EXPECT_EQ(r.lines, std::vector<std::string>{"int 4"});
    const char* const check = "store /localhost zvuk\nstore /localhost nal\nstore /localhost vibra\n";
    EXPECT_EQ(hctest::runDriver(check, data).lines, (std::vector<std::string>{"text \"0\"", "int 4", "text \"0\""}));

    // A run that ends while the disk is still full loses only its own changes.
    hctest::runDriver("start\ndisk-full yes\nstore-set /localhost nal int 1\nstore /localhost nal\n", data);
    // The unsaved 1 is gone, and the file still holds the 4 of the run before with its neighbours
    // intact.
    EXPECT_EQ(hctest::runDriver(check, data).lines, (std::vector<std::string>{"text \"0\"", "int 4", "text \"0\""}));
    // A refused write must not be mistaken for a damaged store, which would set the player's file
    // aside.
    EXPECT_TRUE(logLinesWith(data, "damaged").empty());
}
