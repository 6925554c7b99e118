#pragma once
// Runs the real game through the headless driver with a script, for
// integration tests: the output lines and the exit code come back.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/TempDir.h"

extern char** environ;

namespace hctest {

struct DriverResult {
    std::vector<std::string> lines;
    int exitCode = -1;
    // The first line starting with `prefix`, or "" when none does.
    std::string lineStarting(const std::string& prefix) const {
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) return l;
        return {};
    }
    bool has(const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
};

inline std::string readWholeFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the driver on `script` with the data folder and the extra arguments,
// started directly (no shell reads any of them); its errors go to
// stderr.txt in the data folder.
inline DriverResult runDriver(const std::string& script, const std::filesystem::path& dataDir,
                              const std::vector<std::string>& extraArgs = {}) {
    std::filesystem::create_directories(dataDir);
    const auto scriptFile = dataDir / "script.txt";
    {
        std::ofstream out(scriptFile);
        out << script;
    }
    const auto errFile = dataDir / "stderr.txt";
    std::vector<std::string> args = {HC_DRIVER_PATH, "--data", dataDir.string()};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    DriverResult r;
    int out[2];
    if (pipe(out) != 0) return r;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, scriptFile.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&files, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addclose(&files, out[0]);
    posix_spawn_file_actions_addclose(&files, out[1]);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return r;
    }
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n > 0) {
            text.append(buf, size_t(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        r.lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return r;
}

}  // namespace hctest
