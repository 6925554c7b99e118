// The synthesiser: every note of every track is rendered as a voice into a
// float mix, then an echo goes over it, then the master level. A looping tune
// is mixed on a ring, so a release or an echo that runs past the end comes back
// at the start: the loop joins as if it had always been playing.
#include "runtime/sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "runtime/sound/Voice.h"

namespace rt {
namespace {

// The master stays under -1 dBFS: headroom for the mixer, never a clipped sample.
constexpr float kPeakLimit = 0.891f;

size_t toFrame(double wholes, double secondsPerWhole) {
    return static_cast<size_t>(std::llround(wholes * secondsPerWhole * kSampleRate));
}

double midiHz(int midi) { return 440.0 * std::exp2((midi - 69) / 12.0); }

size_t echoDelay(const Tune& tune) {
    return static_cast<size_t>(std::llround(tune.echo.beats * tune.secondsPerWhole() / 4 * kSampleRate));
}

bool usesEcho(const Tune& tune) {
    if (tune.echo.mix <= 0 || echoDelay(tune) == 0) return false;
    return std::any_of(tune.instruments.begin(), tune.instruments.end(),
                       [](const Instrument& i) { return i.echo > 0; });
}

// A ping-pong echo: the first repeat on the left, the next on the right, and so
// on. Two delay lines of `delay` frames hold what is still to come back.
void applyEcho(const MixBus& bus, size_t delay, float feedback, float amount) {
    if (delay == 0 || delay >= bus.frames) return;
    std::vector<float> aLine(delay, 0.0f), bLine(delay, 0.0f);
    size_t pos = 0;
    // Runs `count` frames from frame `first`, round the ring when there is one.
    auto run = [&](size_t first, size_t count, bool add) {
        size_t i = first;
        for (size_t n = 0; n < count; ++n) {
            float in = i >= delay ? bus.send[i - delay] : bus.ring ? bus.send[i + bus.frames - delay] : 0.0f;
            float a = in + feedback * bLine[pos];
            float b = feedback * aLine[pos];
            aLine[pos] = a;
            bLine[pos] = b;
            if (++pos == delay) pos = 0;
            if (add) {
                bus.left[i] += a * amount;
                bus.right[i] += b * amount;
            }
            if (++i == bus.frames) i = 0;
        }
    };
    if (bus.ring) {
        // First the lines are filled with what the end of the loop, played
        // before this pass, still sends back: as many frames before the start as
        // it takes the repeats to die away (-100 dB), round the ring as often
        // as that needs. The start of the loop then hears the echoes of its end.
        double repeats = std::log(1e-5) / std::log(std::max(feedback, 0.01f));
        size_t warm = std::min(static_cast<size_t>(std::ceil(repeats)) * delay, 16 * bus.frames);
        run((bus.frames - warm % bus.frames) % bus.frames, warm, false);
    }
    run(0, bus.frames, true);
}

}  // namespace

size_t tuneFrames(const Tune& tune) {
    const double spw = tune.secondsPerWhole();
    size_t frames = std::max<size_t>(1, toFrame(tune.length, spw));
    if (tune.loop) return frames;
    for (const auto& track : tune.tracks) {
        for (const auto& note : track.notes) {
            size_t start = toFrame(note.start, spw);
            size_t gate = toFrame(note.start + note.length, spw) - start;
            for (int i : track.instruments)
                frames = std::max(frames, start + voiceFrames(tune.instruments[i], gate));
        }
    }
    if (usesEcho(tune)) {
        // Ring out until the repeats fall below -60 dB, two seconds at most.
        double fb = std::max(tune.echo.feedback, 0.05);
        double repeats = std::ceil(std::log(0.001) / std::log(fb)) + 1;
        frames += std::min(static_cast<size_t>(repeats * echoDelay(tune)), static_cast<size_t>(2 * kSampleRate));
    }
    return frames;
}

Pcm synthesize(const Tune& tune) {
    const size_t frames = tuneFrames(tune);
    std::vector<float> left(frames, 0.0f), right(frames, 0.0f), send;
    const bool echo = usesEcho(tune);
    if (echo) send.assign(frames, 0.0f);
    MixBus bus{left.data(), right.data(), echo ? send.data() : nullptr, frames, tune.loop};

    const double spw = tune.secondsPerWhole();
    uint32_t seed = 0x9E3779B9u;
    for (const auto& track : tune.tracks) {
        for (const auto& note : track.notes) {
            size_t start = toFrame(note.start, spw);
            size_t gate = toFrame(note.start + note.length, spw) - start;
            for (int index : track.instruments) {
                const Instrument& inst = tune.instruments[index];
                float gain = static_cast<float>(inst.volume * track.volume * note.velocity);
                for (int pitch : note.pitches) {
                    int note = pitch == NoteEvent::kHit ? inst.pitch : pitch;
                    int midi = std::clamp(note + 12 * inst.octave, 0, 127);
                    seed = seed * 1664525u + 1013904223u;  // a fresh, repeatable noise for each voice
                    renderVoice(bus, inst, midiHz(midi), start, gate, gain, seed);
                }
            }
        }
    }
    if (echo)
        applyEcho(bus, echoDelay(tune), static_cast<float>(tune.echo.feedback), static_cast<float>(tune.echo.mix));

    float peak = 0;
    for (size_t i = 0; i < frames; ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    float scale = static_cast<float>(tune.volume);
    if (peak * scale > kPeakLimit) scale = kPeakLimit / peak;
    auto toInt = [scale](float v) {
        float x = std::clamp(v * scale, -1.0f, 1.0f) * 32767.0f;
        return static_cast<int16_t>(x >= 0 ? x + 0.5f : x - 0.5f);
    };
    Pcm pcm;
    pcm.samples.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        pcm.samples[2 * i] = toInt(left[i]);
        pcm.samples[2 * i + 1] = toInt(right[i]);
    }
    if (!tune.loop) {
        // An effect ends where it falls silent, not where its echo's bound is.
        size_t last = pcm.samples.size();
        while (last > 2 && std::abs(pcm.samples[last - 1]) <= 1) --last;
        pcm.samples.resize((last + 1) / 2 * 2);
    }
    return pcm;
}

std::vector<uint8_t> encodeWav(const Pcm& pcm) {
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    std::vector<uint8_t> out(44 + dataBytes);
    size_t at = 0;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at++] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(t[i]);
    };
    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(2, 2);  // stereo
    put(kSampleRate, 4);
    put(kSampleRate * 4, 4);  // bytes a second
    put(4, 2);                // bytes a frame
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (int16_t s : pcm.samples) put(static_cast<uint16_t>(s), 2);
    return out;
}

}  // namespace rt
