#pragma once
// The device's audio as the game sees it: named sounds (the tune files in
// assets/sounds) played on channels, and one global volume over all of them.
#include <string>

namespace rt {

class Audio {
public:
    virtual ~Audio() = default;
    // Plays `name` from `startMs` into the sound, `loops` times in all (50 plays
    // it 50 times; 0 or less plays it once). Returns a channel id > 0, or 0 when
    // nothing plays (an unknown or unreadable sound).
    virtual int play(const std::string& name, double startMs, int loops) = 0;
    // An unknown, stopped or finished channel: nothing happens.
    virtual void stop(int channel) = 0;
    // 0..1; applies at once to the sounds already playing.
    virtual void setVolume(double v) = 0;
    virtual double volume() const = 0;
};

}  // namespace rt
