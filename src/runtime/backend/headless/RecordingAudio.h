#pragma once
// Audio without a device, for tests and the headless driver: records what the
// game asked ("sound play NAME START LOOPS", "sound stop NAME", "volume V").
#include <filesystem>
#include <map>
#include <string>

#include "runtime/core/CallLog.h"
#include "runtime/sound/Audio.h"

namespace rt::headless {

class RecordingAudio : public Audio {
public:
    // Tunes are looked up as <assetsDir>/sounds/<name>.json, so a misspelt sound
    // name fails here as it would on the device.
    RecordingAudio(CallLog& log, std::filesystem::path assetsDir);

    int play(const std::string& name, double startMs, int loops) override;
    void stop(int channel) override;
    void setVolume(double v) override;
    double volume() const override { return m_volume; }

    // Channels stay alive until stopped: there is no clock here to end them.
    bool playing(int channel) const { return m_playing.count(channel) != 0; }

private:
    CallLog& m_log;
    std::filesystem::path m_assetsDir;
    std::map<int, std::string> m_playing;  // channel id -> sound name
    int m_nextId = 1;
    double m_volume = 1;
};

}  // namespace rt::headless
