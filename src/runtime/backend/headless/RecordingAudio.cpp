/*
 * Answers sound calls with channel ids from a counter and a map of what is playing, and logs the
 * calls that take effect. An id made by play() stays in the map until stop() removes it.
 */
#include "runtime/backend/headless/RecordingAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "runtime/core/Log.h"
#include "runtime/sound/Tune.h"

namespace rt::headless {
namespace {

// Whole numbers as such ("0", "1500"), others short ("0.5", "12.25").
std::string shortNumber(double v, int digits) {
    // The size limit keeps the cast within long long; 1500.0 gives "1500", while 12.25 goes
    // through the short format below.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    return text;
}

}  // namespace

RecordingAudio::RecordingAudio(CallLog& log, std::filesystem::path assetsDir)
    : m_log(log), m_assetsDir(std::move(assetsDir)) {}

int RecordingAudio::play(const std::string& name, double startMs, int loops) {
    // An unplayable name uses up no id and leaves no line; real ids start at 1, so 0 means no
    // channel.
    if (playableTuneFile(m_assetsDir, name).empty()) return 0;
    if (!std::isfinite(startMs) || startMs < 0) startMs = 0;
    int id = m_nextId++;
    m_playing[id] = name;
    m_log.record("sound play " + name + " " + shortNumber(startMs, 10) + " " + std::to_string(loops));
    return id;
}

void RecordingAudio::stop(int channel) {
    auto it = m_playing.find(channel);
    if (it == m_playing.end()) return;
    m_log.record("sound stop " + it->second);
    m_playing.erase(it);
}

void RecordingAudio::setVolume(double v) {
    if (std::isnan(v)) return;
    // A request for 1.7 is kept and logged as 1.
    m_volume = std::clamp(v, 0.0, 1.0);
    m_log.record("volume " + shortNumber(m_volume, 3));
}

}  // namespace rt::headless
