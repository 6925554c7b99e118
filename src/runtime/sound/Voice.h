#pragma once
// One note of one instrument, rendered straight into the float mix of a tune:
// the synthesiser's inner loop, kept apart from the mixing around it.
#include <cstddef>
#include <cstdint>

#include "runtime/sound/Tune.h"

namespace rt {

// Where voices are added: left, right and the echo send (null when unused).
// On a ring, frames past the end wrap to the start.
struct MixBus {
    float* left = nullptr;
    float* right = nullptr;
    float* send = nullptr;
    size_t frames = 0;
    bool ring = false;
};

// Shorter fades than these click.
constexpr double kMinAttack = 0.001;
constexpr double kMinRelease = 0.005;

// Frames a voice sounds for a note held `gate` frames, its release included.
size_t voiceFrames(const Instrument& inst, size_t gate);

void renderVoice(const MixBus& bus, const Instrument& inst, double hz, size_t start, size_t gate, float gain,
                 uint32_t seed);

}  // namespace rt
