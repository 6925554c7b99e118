#pragma once
// One game per data folder: an advisory lock on a file inside the folder, held
// for the life of this object. The kernel drops it when the process ends in
// any way, so a killed game never leaves its folder locked.
#include <filesystem>
#include <string>

namespace rt {

class DataFolderLock {
public:
    // Tries once and never waits; makes the folder when missing.
    explicit DataFolderLock(std::filesystem::path folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // True when another running game holds the folder: this one must stop,
    // or the two would undo each other's progress. A folder where no lock can
    // be made (read-only) is logged and not held against the game.
    bool heldElsewhere() const { return m_heldElsewhere; }
    // The one message for a folder held elsewhere; it names the folder.
    std::string message() const;

private:
    std::filesystem::path m_folder;
    int m_fd = -1;
    bool m_heldElsewhere = false;
};

}  // namespace rt
