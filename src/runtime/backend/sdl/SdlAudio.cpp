/*
 * Plays synthesised tunes through SDL_mixer and gives the game channel ids of its own. play() gets
 * a chunk from the cache, from WAV bytes a worker prepared, or by synthesising on the spot, then
 * starts it on a free mixer channel. Two tables tie ids to mixer channels, so an id whose channel
 * was reused cannot stop the newer sound. The worker shares only the mutex-guarded queue and
 * results of PreparedTunes; loading into the mixer stays with the caller.
 */
#include "runtime/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "runtime/core/Log.h"
#include "runtime/sound/Synth.h"
#include "runtime/sound/Tune.h"

namespace rt::sdl {
namespace {
constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 64;
}  // namespace

SdlAudio::SdlAudio(std::filesystem::path assetsDir) : m_assetsDir(std::move(assetsDir)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logLine(std::string("sound: no audio (") + SDL_GetError() + "); the game plays silent");
        return;
    }
    m_sdlAudio = true;
    // If this fails, the audio subsystem is still up and m_sdlAudio makes the destructor quit it.
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logLine(std::string("sound: no audio device (") + Mix_GetError() + "); the game plays silent");
        return;
    }
    m_open = true;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may run at another format than the one asked for, so the byte sizes come from
    // what was opened.
    Mix_QuerySpec(&frequency, &format, &channels);
    m_frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    // For 16-bit stereo at 48000 Hz a frame is 16 / 8 * 2 = 4 bytes and a millisecond 48000 * 4 /
    // 1000 = 192 bytes.
    m_bytesPerMs = frequency * m_frameBytes / 1000;
    // Sized by what the mixer really allocated; 0 marks a channel no id owns.
    m_owner.assign(Mix_AllocateChannels(kFirstChannels), 0);
    Mix_Volume(-1, mixerVolume());
}

SdlAudio::~SdlAudio() {
    if (m_open) {
        // Nothing may still be playing from a chunk when it is freed.
        Mix_HaltChannel(-1);
        // Views first: they borrow the samples of the whole chunks.
        for (auto& [key, chunk] : m_offsetChunks) Mix_FreeChunk(chunk);
        for (auto& [key, chunk] : m_chunks)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    if (m_sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::mixerVolume() const { return static_cast<int>(std::lround(m_volume * MIX_MAX_VOLUME)); }

Mix_Chunk* SdlAudio::loadChunk(const std::string& name) {
    auto cached = m_chunks.find(name);
    if (cached != m_chunks.end()) return cached->second;
    // Without a device nothing plays, so nothing is synthesised either.
    if (!m_open) return nullptr;
    Mix_Chunk* chunk = nullptr;
    // Even an empty answer marks the tune as taken, so the worker will not keep a second copy.
    std::vector<uint8_t> wav = m_prepared.take(name);
    if (wav.empty()) {
        // Not ready yet: made here, once; the worker leaves it be.
        if (auto tune = loadTune(tuneFile(m_assetsDir, name))) wav = encodeWav(synthesize(*tune));
    }
    if (!wav.empty()) {
        // The mixer converts the WAV to the device's format as it loads it.
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!chunk) logLine("sound: the mixer refused '" + name + "': " + Mix_GetError());
    }
    // A failure is stored as null too, so a broken tune is tried and logged once, not at each
    // play.
    m_chunks[name] = chunk;
    return chunk;
}

Mix_Chunk* SdlAudio::chunkFor(const std::string& name, double startMs) {
    Mix_Chunk* whole = loadChunk(name);
    if (!whole || startMs <= 0) return whole;
    // Flash plays every loop from the start position, so a view that begins
    // there and is looped as a whole does just that.
    Uint32 offset = static_cast<Uint32>(std::min<double>(startMs * m_bytesPerMs, whole->alen));
    // Rounded down to a whole frame, since starting inside one would mix up the channels' bytes:
    // with 4-byte frames 1002 becomes 1000.
    offset -= offset % m_frameBytes;
    // A start at or past the end leaves nothing to play, and play() then returns 0.
    if (offset >= whole->alen) return nullptr;
    // The key holds the byte offset, so start times that fall on the same frame share one view.
    std::string key = name + "@" + std::to_string(offset);
    auto it = m_offsetChunks.find(key);
    if (it != m_offsetChunks.end()) return it->second;
    Mix_Chunk* view = Mix_QuickLoad_RAW(whole->abuf + offset, whole->alen - offset);
    if (view) m_offsetChunks[key] = view;
    return view;
}

int SdlAudio::play(const std::string& name, double startMs, int loops) {
    if (playableTuneFile(m_assetsDir, name).empty()) return 0;
    if (!std::isfinite(startMs) || startMs < 0) startMs = 0;
    // Without a device the game still gets its channels and never notices.
    if (!m_open) return m_nextId++;

    Mix_Chunk* chunk = chunkFor(name, startMs);
    if (!chunk) return 0;
    // The mixer counts repeats after the first pass: loops of 0 or 1 give 0 extra, and 3 gives 2.
    int extra = std::max(loops, 1) - 1;
    int mixer = Mix_PlayChannel(-1, chunk, extra);
    if (mixer < 0 && static_cast<int>(m_owner.size()) < kMaxChannels) {
        // When all channels are busy their number doubles, from 16 to 32 to 64, and the play is
        // tried once more.
        m_owner.resize(Mix_AllocateChannels(std::min<int>(m_owner.size() * 2, kMaxChannels)), 0);
        Mix_Volume(-1, mixerVolume());  // new channels start at full volume
        mixer = Mix_PlayChannel(-1, chunk, extra);
    }
    if (mixer < 0 || mixer >= static_cast<int>(m_owner.size())) {
        logLine("sound: no free channel for '" + name + "'");
        return 0;
    }
    int id = m_nextId++;
    // The mixer channel now belongs to this id; an older id on it is finished.
    if (m_owner[mixer] != 0) m_channels.erase(m_owner[mixer]);
    m_owner[mixer] = id;
    m_channels[id] = mixer;
    return id;
}

void SdlAudio::stop(int channel) {
    auto it = m_channels.find(channel);
    if (it == m_channels.end()) return;
    int mixer = it->second;
    // The id is forgotten even if its sound has already ended, so a second stop() does nothing.
    m_channels.erase(it);
    if (m_owner[mixer] == channel) {
        m_owner[mixer] = 0;
        if (Mix_Playing(mixer)) Mix_HaltChannel(mixer);
    }
}

void SdlAudio::setVolume(double v) {
    // NaN would pass through clamp unchanged and spoil the stored volume.
    if (std::isnan(v)) return;
    m_volume = std::clamp(v, 0.0, 1.0);
    if (m_open) Mix_Volume(-1, mixerVolume());
}

}  // namespace rt::sdl

namespace rt::sdl {

void SdlAudio::preloadAll() {
    if (!m_open) return;
    std::error_code ec;
    std::vector<std::pair<std::string, Tune>> tunes;
    // With the error code a missing folder gives an empty walk instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(m_assetsDir / "sounds", ec)) {
        if (entry.path().extension() != ".json") continue;
        if (auto tune = loadTune(entry.path())) tunes.emplace_back(entry.path().stem().string(), std::move(*tune));
    }
    m_prepared.start(std::move(tunes));
}

void PreparedTunes::start(std::vector<std::pair<std::string, Tune>> tunes) {
    {
        // The queue is filled before the worker starts, because the worker ends as soon as it
        // finds it empty.
        std::lock_guard lock(m_mutex);
        for (auto& t : tunes) m_queue.push_back(std::move(t));
    }
    if (!m_worker.joinable()) m_worker = std::thread([this] { work(); });
}

void PreparedTunes::work() {
    for (;;) {
        std::pair<std::string, Tune> job;
        {
            std::lock_guard lock(m_mutex);
            if (m_stop || m_queue.empty()) return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Synthesis runs without the lock, so take() never waits for a whole tune to be made.
        std::vector<uint8_t> wav = encodeWav(synthesize(job.second));
        std::lock_guard lock(m_mutex);
        // The game may have asked for this tune while it was being made; it has then made its own,
        // and this copy is dropped.
        if (!m_taken.count(job.first)) m_done[job.first] = std::move(wav);
    }
}

std::vector<uint8_t> PreparedTunes::take(const std::string& name) {
    std::lock_guard lock(m_mutex);
    m_taken.insert(name);
    // Drops a job still waiting; one already in the worker's hands is caught by the taken set.
    std::erase_if(m_queue, [&](const auto& job) { return job.first == name; });
    auto it = m_done.find(name);
    if (it == m_done.end()) return {};
    std::vector<uint8_t> wav = std::move(it->second);
    m_done.erase(it);
    return wav;
}

PreparedTunes::~PreparedTunes() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock and seen before the next job; the join then waits for the current
        // tune, as the worker uses these members until it returns.
        m_stop = true;
    }
    if (m_worker.joinable()) m_worker.join();
}

}  // namespace rt::sdl
