#pragma once
// Files in folders of the user's directory (downloaded modules): atomic
// create-or-replace, read back. Folder and file names are single components.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class FileStore {
public:
    explicit FileStore(std::filesystem::path userDir);

    // Creates or replaces folder/name atomically (a temporary in the same folder,
    // fsync, rename); makes the folder when missing. False on any failure or a
    // refused name, with a log line.
    bool writeFile(const std::string& folder, const std::string& name, std::string_view bytes);
    // nullopt when missing, unreadable or refused.
    std::optional<std::string> readFile(const std::string& folder, const std::string& name) const;
    // Empty path for a refused folder or name.
    std::filesystem::path pathOf(const std::string& folder, const std::string& name) const;

    const std::filesystem::path& userDir() const { return m_userDir; }

private:
    std::filesystem::path m_userDir;
};

}  // namespace rt
