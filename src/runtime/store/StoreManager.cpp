#include "runtime/store/StoreManager.h"

#include "runtime/core/CallLog.h"


#include <algorithm>
#include <system_error>
#include <vector>

#include "runtime/core/Log.h"
#include "runtime/core/PercentEncoding.h"
#include "runtime/net/Sha256.h"

namespace rt {
namespace {

// File names stay well under the usual 255-byte limit, with room for the
// "-wal" and "-shm" companions SQLite puts beside the file.
constexpr size_t kMaxFileName = 200;
constexpr size_t kKeptPrefix = 120;

// "~" is kept for the mark of a cut name, so it is encoded in names and paths.
std::string encode(const std::string& s) { return percentEncoded(s, "~"); }

}  // namespace

std::string storeFileName(const std::string& name, const std::string& path) {
    std::string base = encode(name) + "@" + encode(path);
    const std::string ext = ".sqlite";
    if (base.size() + ext.size() > kMaxFileName) {
        // "~" never comes out of encode(), so a cut name cannot meet a whole one.
        base = base.substr(0, kKeptPrefix) + "~" + toHex(sha256(name + '\0' + path));
    }
    return base + ext;
}

StoreManager::StoreManager(std::filesystem::path dataDir, std::chrono::milliseconds lockWait)
    : m_dataDir(std::move(dataDir)) {
    std::error_code ec;
    std::filesystem::create_directories(m_dataDir, ec);
    if (ec) logLine("store folder '" + m_dataDir.string() + "' cannot be created (" + ec.message() + ")");
    // Folders of that name too: a damaged store is set aside here, not later.
    std::vector<std::string> names;
    for (std::filesystem::directory_iterator it(m_dataDir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() > 7 && name.compare(name.size() - 7, 7, ".sqlite") == 0) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    const auto deadline = std::chrono::steady_clock::now() + lockWait;
    for (const std::string& name : names) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        m_readAtStart.emplace(name, std::make_unique<StoreFile>(m_dataDir / name, std::max(left, lockWait.zero())));
    }
}

std::shared_ptr<LocalStore> StoreManager::open(const std::string& name, const std::string& path) {
    auto key = std::make_pair(name, path);
    auto it = m_stores.find(key);
    if (it != m_stores.end()) return it->second;
    const std::string fileName = storeFileName(name, path);
    std::unique_ptr<StoreFile> file;
    if (auto read = m_readAtStart.find(fileName); read != m_readAtStart.end()) {
        file = std::move(read->second);
        m_readAtStart.erase(read);
    } else {
        file = std::make_unique<StoreFile>(m_dataDir / fileName, std::chrono::milliseconds(0));
    }
    auto store = std::make_shared<LocalStore>(name, path, std::move(file));
    if (m_callLog) store->setTrace([log = m_callLog](const std::string& line) { log->record(line); });
    m_stores.emplace(std::move(key), store);
    return store;
}

void StoreManager::setCallLog(CallLog* log) {
    m_callLog = log;
    for (auto& [key, store] : m_stores) {
        if (log) store->setTrace([log](const std::string& line) { log->record(line); });
        else store->setTrace(nullptr);
    }
}

}  // namespace rt
