#pragma once
// The desktop's and phone's audio on SDL_mixer: each tune is synthesised once, on
// first use, into a cached chunk. Without an audio device it plays nothing but
// still hands out channels, so the game runs the same.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/sound/Audio.h"
#include "runtime/sound/Tune.h"

struct Mix_Chunk;

namespace rt::sdl {

// Tunes synthesised on a worker thread, off the game's frames. The game thread takes
// each one when it first plays it; one asked for before the worker got to it is
// made by the game thread itself and the worker drops it.
class PreparedTunes {
public:
    PreparedTunes() = default;
    ~PreparedTunes();  // stops after the tune in hand
    PreparedTunes(const PreparedTunes&) = delete;
    PreparedTunes& operator=(const PreparedTunes&) = delete;

    void start(std::vector<std::pair<std::string, Tune>> tunes);
    // The tune's WAV if the worker made it, else empty; either way never made twice after.
    std::vector<uint8_t> take(const std::string& name);

private:
    void work();

    std::mutex m_mutex;
    std::deque<std::pair<std::string, Tune>> m_queue;
    std::map<std::string, std::vector<uint8_t>> m_done;
    std::set<std::string> m_taken;
    bool m_stop = false;
    std::thread m_worker;
};

class SdlAudio : public Audio {
public:
    // Tunes are read from <assetsDir>/sounds/<name>.json. Starts SDL's audio
    // itself; destroy it before SDL_Quit.
    explicit SdlAudio(std::filesystem::path assetsDir);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int play(const std::string& name, double startMs, int loops) override;
    void stop(int channel) override;
    void setVolume(double v) override;
    double volume() const override { return m_volume; }

    bool hasDevice() const { return m_open; }
    // Starts synthesising every tune of the assets on a worker thread, so the
    // start waits for none and a first play seldom does; nothing without a device.
    void preloadAll();

private:
    // The chunk of a tune from `startMs` on; null when the tune cannot play.
    Mix_Chunk* chunkFor(const std::string& name, double startMs);
    Mix_Chunk* loadChunk(const std::string& name);
    int mixerVolume() const;

    std::filesystem::path m_assetsDir;
    bool m_sdlAudio = false;  // we started SDL's audio subsystem and must quit it
    bool m_open = false;
    int m_bytesPerMs = 0;      // of the device's format, for start offsets
    int m_frameBytes = 0;
    double m_volume = 1;
    int m_nextId = 1;
    PreparedTunes m_prepared;
    std::map<std::string, Mix_Chunk*> m_chunks;      // null: known unplayable, not tried again
    std::map<std::string, Mix_Chunk*> m_offsetChunks;  // views into m_chunks' samples
    std::map<int, int> m_channels;                     // our channel id -> mixer channel
    std::vector<int> m_owner;                          // mixer channel -> the id that last started it
};

}  // namespace rt::sdl
