// The synthesiser: each note is rendered as one voice (oscillator, soft filter,
// envelope) and added into a float mix, then an echo, then the master level.
// A looping tune is mixed on a ring, so a release or an echo that runs past the
// end comes back at the start: the loop joins as if it had played forever.
#include "runtime/sound/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rt {
namespace {

constexpr double kPi = 3.14159265358979323846;
// The master stays under -1 dBFS: headroom for the mixer, never a clipped sample.
constexpr float kPeakLimit = 0.891f;
// Shorter fades than these click.
constexpr double kMinAttack = 0.001;
constexpr double kMinRelease = 0.005;

struct Mix {
    std::vector<float> left, right, send;
    size_t frames = 0;
    bool ring = false;
};

size_t toFrame(double wholes, double secondsPerWhole) {
    return static_cast<size_t>(std::llround(wholes * secondsPerWhole * kSampleRate));
}

double midiHz(int midi) { return 440.0 * std::exp2((midi - 69) / 12.0); }

const std::array<float, 4097>& sineTable() {
    static const std::array<float, 4097> table = [] {
        std::array<float, 4097> t{};
        for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<float>(std::sin(2 * kPi * i / 4096.0));
        return t;
    }();
    return table;
}

// The correction that takes the step out of a saw or square edge (band-limits it),
// so high notes do not alias into a harsh buzz.
inline double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

struct Osc {
    Wave wave;
    double duty;
    uint32_t rng;
    const std::array<float, 4097>& sine = sineTable();

    double next(double& phase, double inc) {
        double t = phase;
        phase += inc;
        if (phase >= 1) phase -= std::floor(phase);
        switch (wave) {
            case Wave::Sine: {
                double x = t * 4096;
                size_t i = static_cast<size_t>(x);
                double f = x - i;
                return sine[i] + (sine[i + 1] - sine[i]) * f;
            }
            case Wave::Triangle: return 4 * std::fabs(t - 0.5) - 1;
            case Wave::Saw: return 2 * t - 1 - polyBlep(t, inc);
            case Wave::Square: {
                double s = t < duty ? 1 : -1;
                double u = t + 1 - duty;
                if (u >= 1) u -= 1;
                return s + polyBlep(t, inc) - polyBlep(u, inc);
            }
            case Wave::Noise: {
                rng ^= rng << 13;
                rng ^= rng >> 17;
                rng ^= rng << 5;
                return rng * (2.0 / 4294967295.0) - 1;
            }
        }
        return 0;
    }
};

// Renders one voice into `out`: returns how many frames it lasted.
size_t renderVoice(std::vector<float>& out, const Instrument& inst, double hz, size_t gate, uint32_t seed) {
    const double sr = kSampleRate;
    const size_t attack = std::max<size_t>(1, static_cast<size_t>(std::max(inst.attack, kMinAttack) * sr));
    const size_t release = static_cast<size_t>(std::max(inst.release, kMinRelease) * sr);
    out.resize(gate + release);

    // The decay falls 99% of the way to the sustain level in `decay` seconds.
    const double decayStep = inst.decay > 0 ? std::exp(-4.6 / (inst.decay * sr)) : 0.0;
    const double sustain = inst.sustain;
    const double baseInc = std::min(hz / sr, 0.45);
    const double detuneRatio = std::exp2(inst.detune / 1200.0);
    const bool twoOsc = inst.detune != 0 && inst.wave != Wave::Noise;
    const bool sweeping = inst.sweep != 0;
    const double sweepStep = std::exp(-1.0 / (inst.sweepTime * sr));
    const double lowA = inst.cutoff > 0 ? 1 - std::exp(-2 * kPi * inst.cutoff / sr) : 1.0;
    const double highA = inst.highpass > 0 ? 1 - std::exp(-2 * kPi * inst.highpass / sr) : 0.0;

    Osc osc{inst.wave, inst.duty, seed | 1u};
    Osc osc2{inst.wave, inst.duty, (seed * 2654435761u) | 1u};
    double phase = 0, phase2 = 0.25;  // apart, so the pair does not start as one loud wave
    double inc = baseInc, inc2 = baseInc * detuneRatio;
    double sweepLeft = 1;
    double decayLeft = 1;
    double level = 0, gateLevel = 0;
    double low1 = 0, low2 = 0, high = 0;

    const size_t total = gate + release;
    for (size_t i = 0; i < total; ++i) {
        if (i < gate) {
            if (i < attack) {
                level = static_cast<double>(i) / attack;
            } else {
                decayLeft *= decayStep;
                level = sustain + (1 - sustain) * decayLeft;
                // A plucked voice that has died away ends here: no point in rendering silence.
                if (sustain == 0 && decayLeft < 1e-4) {
                    out.resize(i);
                    return i;
                }
            }
            gateLevel = level;
        } else {
            double t = 1 - static_cast<double>(i - gate) / release;
            level = gateLevel * t * t;
        }
        if (sweeping) {
            double ratio = std::exp2(inst.sweep * sweepLeft / 12.0);
            sweepLeft *= sweepStep;
            inc = std::min(baseInc * ratio, 0.45);
            inc2 = inc * detuneRatio;
        }
        double x = osc.next(phase, inc);
        if (twoOsc) x = 0.5 * (x + osc2.next(phase2, inc2));
        low1 += lowA * (x - low1);
        low2 += lowA * (low1 - low2);
        x = inst.cutoff > 0 ? low2 : x;
        if (highA > 0) {
            high += highA * (x - high);
            x -= high;
        }
        out[i] = static_cast<float>(x * level);
    }
    return total;
}

void addVoice(Mix& mix, const std::vector<float>& voice, size_t length, size_t start, float gain, double pan,
              float send) {
    const double angle = (pan + 1) * kPi / 4;
    const float gl = gain * static_cast<float>(std::cos(angle));
    const float gr = gain * static_cast<float>(std::sin(angle));
    const float gs = gain * send;
    size_t i = 0;
    while (i < length) {
        size_t at = start + i;
        if (at >= mix.frames) {
            if (!mix.ring) return;
            at %= mix.frames;
        }
        size_t run = std::min(length - i, mix.frames - at);
        for (size_t k = 0; k < run; ++k) {
            float v = voice[i + k];
            mix.left[at + k] += v * gl;
            mix.right[at + k] += v * gr;
            if (gs != 0) mix.send[at + k] += v * gs;
        }
        i += run;
    }
}

// A ping-pong echo: the first repeat on the left, the next on the right, and so on.
void applyEcho(Mix& mix, size_t delay, float feedback, float amount) {
    if (delay == 0 || amount <= 0 || delay >= mix.frames) return;
    std::vector<float> a(mix.frames, 0.0f), b(mix.frames, 0.0f);
    // On a ring the first pass leaves the start without the echoes of the end;
    // the second pass puts them in.
    const int passes = mix.ring ? 2 : 1;
    for (int p = 0; p < passes; ++p) {
        for (size_t i = 0; i < mix.frames; ++i) {
            size_t j;
            if (i >= delay) j = i - delay;
            else if (mix.ring) j = i + mix.frames - delay;
            else continue;
            a[i] = mix.send[j] + feedback * b[j];
            b[i] = feedback * a[j];
        }
    }
    for (size_t i = 0; i < mix.frames; ++i) {
        mix.left[i] += a[i] * amount;
        mix.right[i] += b[i] * amount;
    }
}

size_t echoDelay(const Tune& tune) {
    return static_cast<size_t>(std::llround(tune.echo.beats * tune.secondsPerWhole() / 4 * kSampleRate));
}

}  // namespace

size_t tuneFrames(const Tune& tune) {
    const double spw = tune.secondsPerWhole();
    size_t frames = std::max<size_t>(1, toFrame(tune.length, spw));
    if (tune.loop) return frames;
    bool sends = false;
    for (const auto& track : tune.tracks) {
        double release = 0;
        for (int i : track.instruments) {
            release = std::max(release, std::max(tune.instruments[i].release, kMinRelease));
            sends = sends || tune.instruments[i].echo > 0;
        }
        for (const auto& note : track.notes) {
            size_t end = toFrame(note.start + note.length, spw) + static_cast<size_t>(release * kSampleRate);
            frames = std::max(frames, end);
        }
    }
    if (sends && tune.echo.mix > 0 && echoDelay(tune) > 0) {
        // Ring out until the repeats fall below -60 dB, two seconds at most.
        double fb = std::max(tune.echo.feedback, 0.05);
        double repeats = std::ceil(std::log(0.001) / std::log(fb)) + 1;
        frames += std::min(static_cast<size_t>(repeats * echoDelay(tune)), static_cast<size_t>(2 * kSampleRate));
    }
    return frames;
}

Pcm synthesize(const Tune& tune) {
    Mix mix;
    mix.frames = tuneFrames(tune);
    mix.ring = tune.loop;
    mix.left.assign(mix.frames, 0.0f);
    mix.right.assign(mix.frames, 0.0f);
    mix.send.assign(mix.frames, 0.0f);

    const double spw = tune.secondsPerWhole();
    std::vector<float> voice;
    uint32_t seed = 0x9E3779B9u;
    for (const auto& track : tune.tracks) {
        for (const auto& note : track.notes) {
            size_t start = toFrame(note.start, spw);
            size_t gate = toFrame(note.start + note.length, spw) - start;
            for (int index : track.instruments) {
                const Instrument& inst = tune.instruments[index];
                float gain = static_cast<float>(inst.volume * track.volume * note.velocity);
                for (int pitch : note.pitches) {
                    int midi = (pitch == NoteEvent::kHit ? inst.pitch : pitch) + 12 * inst.octave;
                    seed = seed * 1664525u + 1013904223u;  // a fresh, repeatable noise per voice
                    size_t length = renderVoice(voice, inst, midiHz(midi), gate, seed);
                    addVoice(mix, voice, length, start, gain, inst.pan, static_cast<float>(inst.echo));
                }
            }
        }
    }
    applyEcho(mix, echoDelay(tune), static_cast<float>(tune.echo.feedback), static_cast<float>(tune.echo.mix));

    float peak = 0;
    const float volume = static_cast<float>(tune.volume);
    for (size_t i = 0; i < mix.frames; ++i)
        peak = std::max({peak, std::fabs(mix.left[i] * volume), std::fabs(mix.right[i] * volume)});
    const float scale = peak > kPeakLimit ? volume * kPeakLimit / peak : volume;

    Pcm pcm;
    pcm.samples.resize(mix.frames * 2);
    for (size_t i = 0; i < mix.frames; ++i) {
        pcm.samples[2 * i] = static_cast<int16_t>(std::lround(std::clamp(mix.left[i] * scale, -1.0f, 1.0f) * 32767));
        pcm.samples[2 * i + 1] =
            static_cast<int16_t>(std::lround(std::clamp(mix.right[i] * scale, -1.0f, 1.0f) * 32767));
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
