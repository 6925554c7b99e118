#pragma once
// What the game holds: a sound object bound to one tune name, and the channels
// it played. Both keep a plain pointer to the Audio, which outlives them.
#include <string>

#include "runtime/sound/Audio.h"

namespace rt {

class SoundChannel {
public:
    SoundChannel() = default;
    // A default channel, or one whose play failed, stops nothing.
    void stop();
    bool valid() const { return m_audio != nullptr && m_id > 0; }
    int id() const { return m_id; }

private:
    friend class Sound;
    SoundChannel(Audio* audio, int id) : m_audio(audio), m_id(id) {}

    Audio* m_audio = nullptr;
    int m_id = 0;
};

class Sound {
public:
    Sound(Audio& audio, std::string name) : m_audio(&audio), m_name(std::move(name)) {}
    SoundChannel play(double startMs, int loops);
    const std::string& name() const { return m_name; }

private:
    Audio* m_audio;
    std::string m_name;
};

}  // namespace rt
