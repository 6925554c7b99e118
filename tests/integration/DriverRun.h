#pragma once
// Runs the real game through the headless driver with a script, for
// integration tests: the output lines and the exit code come back.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>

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

// A fresh data folder for one test; removed with the object.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() / ("hc-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline std::string readWholeFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline DriverResult runDriver(const std::string& script, const std::filesystem::path& dataDir,
                              const std::string& extraArgs = "") {
    std::filesystem::create_directories(dataDir);
    auto scriptFile = dataDir / "script.txt";
    {
        std::ofstream out(scriptFile);
        out << script;
    }
    std::string cmd = std::string("'") + HC_DRIVER_PATH + "' --data '" + dataDir.string() + "' " + extraArgs +
                      " < '" + scriptFile.string() + "' 2>'" + (dataDir / "stderr.txt").string() + "'";
    DriverResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::string line;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) {
        line += buf;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            r.lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) r.lines.push_back(line);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace hctest
