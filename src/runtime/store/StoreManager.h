#pragma once
// Opens the named local stores, one SQLite file each inside the data folder,
// and hands out one shared instance per (name, path) for the whole run.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "runtime/core/CallLog.h"
#include "runtime/store/LocalStore.h"

namespace rt {

class StoreManager {
public:
    // How long the start may wait, over all files, for another process to let go of one.
    static constexpr std::chrono::milliseconds kStartLockWait{3000};

    // The folder is created when missing. Every store file already in it is
    // read here, at the start, which may wait for a lock; a store opened later
    // is a new file and never waits, a frame is waiting on it.
    explicit StoreManager(std::filesystem::path dataDir, std::chrono::milliseconds lockWait = kStartLockWait);

    // Same (name, path) -> the same LocalStore for the whole run.
    std::shared_ptr<LocalStore> open(const std::string& name, const std::string& path = "");
    // While set, every write and flush of every store is recorded in the log.
    void setCallLog(CallLog* log);
    const std::filesystem::path& dataDir() const { return m_dataDir; }

private:
    std::filesystem::path m_dataDir;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<LocalStore>> m_stores;
    // Files read at the start, by file name, until their store is opened.
    std::map<std::string, std::unique_ptr<StoreFile>> m_readAtStart;
    CallLog* m_callLog = nullptr;
};

// The file name of a store inside the data folder. Only [A-Za-z0-9._-] is kept,
// every other byte becomes %XX, name and path are joined by "@", and ".sqlite"
// ends it, so no name can reach outside the folder and no two stores share a
// file. A name too long for the file system is cut and completed by a digest.
std::string storeFileName(const std::string& name, const std::string& path);

}  // namespace rt
