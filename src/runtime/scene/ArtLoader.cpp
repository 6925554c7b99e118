#include "runtime/scene/ArtLoader.h"

#include <algorithm>

#include "runtime/gfx/ImageIO.h"

namespace rt {

ArtLoader::~ArtLoader() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    if (m_worker.joinable()) m_worker.join();
}

std::shared_ptr<Bitmap> ArtLoader::load(const Key& key) const {
    const auto& [path, w, h] = key;
    const auto file = m_artDir / path;
    if (file.extension() == ".svg") return loadSvgFile(file.string(), w, h);
    return loadImageFile(file.string());
}

std::shared_ptr<Bitmap> ArtLoader::loadQuietly(const Key& key) const {
    // The loaders log only on failure, and the log is the game thread's: check first
    // what can be checked here, and leave a picture that fails to the game thread.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(m_artDir / std::get<0>(key), ec)) return nullptr;
    return load(key);
}

void ArtLoader::prepare(const std::vector<Key>& keys) {
    std::lock_guard lock(m_mutex);
    for (const Key& k : keys)
        if (!m_taken.count(k) && m_queued.insert(k).second) m_queue.push_back(k);
    if (!m_worker.joinable() && !m_queue.empty()) m_worker = std::thread([this] { work(); });
}

void ArtLoader::work() {
    for (;;) {
        Key key;
        {
            std::lock_guard lock(m_mutex);
            if (m_stop || m_queue.empty()) return;
            key = std::move(m_queue.front());
            m_queue.pop_front();
        }
        std::shared_ptr<Bitmap> picture = loadQuietly(key);
        if (picture) picture->alphaSpans();  // worked out here, not in a frame
        std::lock_guard lock(m_mutex);
        if (picture && !m_taken.count(key)) m_done[key] = std::move(picture);
    }
}

std::shared_ptr<Bitmap> ArtLoader::take(const Key& key) {
    std::lock_guard lock(m_mutex);
    m_taken.insert(key);
    auto queued = std::find(m_queue.begin(), m_queue.end(), key);
    if (queued != m_queue.end()) m_queue.erase(queued);
    auto it = m_done.find(key);
    if (it == m_done.end()) return nullptr;
    std::shared_ptr<Bitmap> picture = std::move(it->second);
    m_done.erase(it);
    return picture;
}

}  // namespace rt
