#pragma once
// Turns a tune into sound: 16-bit stereo PCM at 44100 Hz, interleaved left,
// right. A looping tune comes out exactly one loop long and joins without a click.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/sound/Tune.h"

namespace rt {

constexpr int kSampleRate = 44100;

struct Pcm {
    std::vector<int16_t> samples;  // interleaved L, R
    size_t frames() const { return samples.size() / 2; }
    double milliseconds() const { return frames() * 1000.0 / kSampleRate; }
};

// A loop's frames; for an effect, the most it can ring for (it is cut where it falls silent).
size_t tuneFrames(const Tune& tune);

Pcm synthesize(const Tune& tune);

// A RIFF/WAVE file of the samples: what SDL_mixer loads, and what a person can listen to.
std::vector<uint8_t> encodeWav(const Pcm& pcm);

}  // namespace rt
