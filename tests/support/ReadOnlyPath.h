#pragma once
// Makes a file refuse writes, or a folder refuse new files, while it lives,
// for root as well: root writes through plain modes, but not through the
// immutable attribute.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace hctest {

class ReadOnlyPath {
public:
    explicit ReadOnlyPath(std::filesystem::path path)
        : m_path(std::move(path)), m_folder(std::filesystem::is_directory(m_path)) {
        if (geteuid() == 0)
            std::system(("chattr +i '" + m_path.string() + "' 2>/dev/null").c_str());
        else
            chmod(m_path.c_str(), m_folder ? 0555 : 0444);
    }
    ~ReadOnlyPath() {
        if (geteuid() == 0)
            std::system(("chattr -i '" + m_path.string() + "' 2>/dev/null").c_str());
        else
            chmod(m_path.c_str(), m_folder ? 0755 : 0644);
    }
    ReadOnlyPath(const ReadOnlyPath&) = delete;
    ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;
    // False where nothing here can stop writes (no immutable attribute on
    // this file system): the test has nothing to show then.
    bool ok() const { return access(m_path.c_str(), W_OK) != 0; }

private:
    std::filesystem::path m_path;
    bool m_folder;
};

}  // namespace hctest
