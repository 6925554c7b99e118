// A settings file that is not one stops the start with one message, and
// never hangs it: a pipe nobody writes to, a file far too large.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "DriverRun.h"

namespace fs = std::filesystem;

TEST(SettingsFile, APipeOrAnOversizedFileStopsTheStartWithOneMessage) {
    hctest::TempDir dir;
    const fs::path pipe = dir.path() / "settings-pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path large = dir.path() / "settings-large.json";
    // 2 << 20 is 2097152, so the file is two bytes over 2 MiB. Blanks inside braces are valid
    // JSON, so its size is the only reason to refuse it.
    std::ofstream(large, std::ios::binary) << "{" << std::string(2 << 20, ' ') << "}";

    struct Case {
        fs::path file;
        const char* problem;
    };
    const Case cases[] = {{pipe, "is not a regular file"}, {large, "is larger than 1 MiB"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        // The driver and the desktop game must give the same message, each behind its own prefix.
        const std::string message = "settings file '" + c.file.string() + "' " + c.problem;
        auto r = hctest::runDriver("start\n", dir.path() / "data", {"--settings", c.file.string()});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.lines, std::vector<std::string>{"error: start: " + message});

        const fs::path err = dir.path() / "desktop.txt";
        // SDL's dummy drivers let the game start without a display or a sound device. Only stderr
        // is kept.
        const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + HC_DESKTOP_PATH +
                                "' --settings '" + c.file.string() + "' --data '" + (dir.path() / "data").string() +
                                "' >/dev/null 2>'" + err.string() + "'";
        int status = std::system(cmd.c_str());
        // std::system returns a wait status, not the exit code, so it has to be unpacked first.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        // The whole file is compared, so a second line would fail.
        EXPECT_EQ(hctest::readWholeFile(err), "hidden-cats: " + message + "\n");
    }
}
