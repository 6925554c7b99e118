#pragma once
// Rasterises scene art on a worker thread, so a start does not wait for every
// screen's pictures: the game thread takes a picture when it first draws it, and
// one it needs before the worker got to it is made on the game thread at once
// (never waited for). The worker logs nothing; a failure is left to the game thread.
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "runtime/gfx/Bitmap.h"

namespace rt {

class ArtLoader {
public:
    using Key = std::tuple<std::string, int, int>;  // path under the art folder, width, height

    explicit ArtLoader(std::filesystem::path artDir) : m_artDir(std::move(artDir)) {}
    ~ArtLoader();  // stops after the picture in hand
    ArtLoader(const ArtLoader&) = delete;
    ArtLoader& operator=(const ArtLoader&) = delete;

    // Loads the picture now, on the calling thread; nullptr after a log line.
    std::shared_ptr<Bitmap> load(const Key& key) const;
    // Queues pictures for the worker, in order.
    void prepare(const std::vector<Key>& keys);
    // The worker's picture if it is ready, else nullptr; either way the worker
    // will not make it after this.
    std::shared_ptr<Bitmap> take(const Key& key);

private:
    void work();
    std::shared_ptr<Bitmap> loadQuietly(const Key& key) const;

    std::filesystem::path m_artDir;
    std::mutex m_mutex;
    std::deque<Key> m_queue;
    std::map<Key, std::shared_ptr<Bitmap>> m_done;
    std::set<Key> m_queued;  // each picture is queued once
    std::set<Key> m_taken;   // the game thread has it: the worker keeps no copy
    bool m_stop = false;
    std::thread m_worker;
};

}  // namespace rt
