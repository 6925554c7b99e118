#pragma once
// Files in folders of the user's directory (downloaded modules): atomic
// create-or-replace, read back. Folder and file names are single components.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class FileStore {
public:
    static constexpr size_t kMaxFileBytes = 64u << 20;

    explicit FileStore(std::filesystem::path userDir);

    // Creates or replaces folder/name atomically (a temporary in the same folder,
    // fsync, rename); makes the folder when missing. False on any failure or a
    // refused name, with a log line.
    bool writeFile(const std::string& folder, const std::string& name, std::string_view bytes);
    // nullopt when missing, refused, unreadable, larger than `maxBytes`, or not a
    // regular file (a link, a FIFO, a device or a folder is never read from, so
    // nothing there can block the game). A write's rename replaces a link or a FIFO.
    std::optional<std::string> readFile(const std::string& folder, const std::string& name,
                                        size_t maxBytes = kMaxFileBytes) const;
    // Empty path for a refused folder or name.
    std::filesystem::path pathOf(const std::string& folder, const std::string& name) const;

    const std::filesystem::path& userDir() const { return m_userDir; }

private:
    std::filesystem::path m_userDir;
};

}  // namespace rt
