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

// Scratch space reused from voice to voice.
struct VoiceBuffers {
    std::vector<float> out;
    std::vector<float> env;
    std::vector<double> incs;
};

struct VoiceSetup {
    double inc;           // phase step a frame of a steady pitch
    const double* incs;   // per frame for a sweeping pitch, else null
    double ratio;         // of the second oscillator's step to the first's
    double duty;
    float lowA;           // 1: no low-pass
    float highA;          // 0: no high-pass
    uint32_t seed;
};

template <Wave W>
inline double waveAt(double t, double dt, double duty, uint32_t& rng, const float* sine) {
    if constexpr (W == Wave::Sine) {
        double pos = t * 4096;
        size_t k = static_cast<size_t>(pos);
        return sine[k] + (sine[k + 1] - sine[k]) * (pos - k);
    } else if constexpr (W == Wave::Triangle) {
        return 4 * std::fabs(t - 0.5) - 1;
    } else if constexpr (W == Wave::Saw) {
        return 2 * t - 1 - polyBlep(t, dt);
    } else if constexpr (W == Wave::Square) {
        double u = t + 1 - duty;
        if (u >= 1) u -= 1;
        return (t < duty ? 1.0 : -1.0) + polyBlep(t, dt) - polyBlep(u, dt);
    } else {
        rng ^= rng << 13;
        rng ^= rng >> 17;
        rng ^= rng << 5;
        return rng * (2.0 / 4294967295.0) - 1;
    }
}

// One fused loop per wave (oscillators, filters, envelope): the work of a frame
// is a few short dependency chains that the processor runs side by side.
template <Wave W, bool Two, bool Filtered>
void renderLoop(float* out, const float* env, size_t n, const VoiceSetup& v) {
    const float* sine = sineTable().data();
    double phase = 0, phase2 = 0.25;  // a quarter turn apart, so a pair does not start as one loud wave
    uint32_t rng = v.seed | 1u, rng2 = (v.seed * 2654435761u) | 1u;
    const float lowA = v.lowA, lowB = 1 - v.lowA, highA = v.highA, highB = 1 - v.highA;
    float y1 = 0, y2 = 0, low = 0;
    for (size_t i = 0; i < n; ++i) {
        const double dt = v.incs ? v.incs[i] : v.inc;
        double x = waveAt<W>(phase, dt, v.duty, rng, sine);
        phase += dt;
        if (phase >= 1) phase -= 1;
        if constexpr (Two) {
            const double dt2 = dt * v.ratio;
            x = 0.5 * (x + waveAt<W>(phase2, dt2, v.duty, rng2, sine));
            phase2 += dt2;
            if (phase2 >= 1) phase2 -= 1;
        }
        float y = static_cast<float>(x);
        if constexpr (Filtered) {
            // Written as b*y + a*x so each chain is one multiply and one add long.
            y1 = lowB * y1 + lowA * y;
            y2 = lowB * y2 + lowA * y1;
            low = highB * low + highA * y2;
            y = y2 - low;
        }
        out[i] = y * env[i];
    }
}

template <Wave W>
void renderWave(float* out, const float* env, size_t n, const VoiceSetup& v, bool two, bool filtered) {
    if (two && filtered) renderLoop<W, true, true>(out, env, n, v);
    else if (two) renderLoop<W, true, false>(out, env, n, v);
    else if (filtered) renderLoop<W, false, true>(out, env, n, v);
    else renderLoop<W, false, false>(out, env, n, v);
}

// The envelope: a linear attack, an exponential fall to the sustain level, and
// after the note's time a quadratic fade to silence. Returns the frames it lasts.
size_t envelope(std::vector<float>& env, const Instrument& inst, size_t gate) {
    const double sr = kSampleRate;
    const size_t attack = std::max<size_t>(1, static_cast<size_t>(std::max(inst.attack, kMinAttack) * sr));
    const size_t release = static_cast<size_t>(std::max(inst.release, kMinRelease) * sr);
    // The decay falls 99% of the way to the sustain level in `decay` seconds.
    const double rate = inst.decay > 0 ? 4.6 / (inst.decay * sr) : 1e9;
    const double sustain = inst.sustain;

    size_t total = gate + release;
    // A plucked voice that has died away (-80 dB) ends there: no need to render silence.
    if (sustain == 0) total = std::min(total, attack + static_cast<size_t>(9.2 / rate) + 1);
    if (env.size() < total) env.resize(total);

    const size_t held = std::min(gate, total);
    const size_t rise = std::min(attack, held);
    for (size_t i = 0; i < rise; ++i) env[i] = static_cast<float>(static_cast<double>(i) / attack);
    // The fall in steps of 32 frames, straight lines between: no exp a frame.
    constexpr size_t kStep = 32;
    for (size_t i = rise; i < held; i += kStep) {
        size_t end = std::min(i + kStep, held);
        double a = sustain + (1 - sustain) * std::exp(-rate * (i - rise));
        double b = sustain + (1 - sustain) * std::exp(-rate * (end - rise));
        double slope = (b - a) / kStep;
        for (size_t k = i; k < end; ++k) env[k] = static_cast<float>(a + slope * (k - i));
    }
    const double level = held == 0 ? 0.0 : held <= rise ? static_cast<double>(held) / attack
                                                        : sustain + (1 - sustain) * std::exp(-rate * (held - rise));
    for (size_t i = held; i < total; ++i) {
        double t = 1 - static_cast<double>(i - held) / release;
        env[i] = static_cast<float>(level * t * t);
    }
    return total;
}

// Renders one voice into `buf.out`: returns how many frames it lasted.
size_t renderVoice(VoiceBuffers& buf, const Instrument& inst, double hz, size_t gate, uint32_t seed) {
    const double sr = kSampleRate;
    const size_t total = envelope(buf.env, inst, gate);
    if (buf.out.size() < total) buf.out.resize(total);

    VoiceSetup v;
    v.inc = std::min(hz / sr, 0.45);
    v.incs = nullptr;
    v.ratio = std::exp2(inst.detune / 1200.0);
    v.duty = inst.duty;
    v.lowA = inst.cutoff > 0 ? static_cast<float>(1 - std::exp(-2 * kPi * inst.cutoff / sr)) : 1.0f;
    v.highA = inst.highpass > 0 ? static_cast<float>(1 - std::exp(-2 * kPi * inst.highpass / sr)) : 0.0f;
    v.seed = seed;
    if (inst.sweep != 0) {
        // The pitch starts `sweep` semitones off and falls back exponentially.
        if (buf.incs.size() < total) buf.incs.resize(total);
        const double rate = 1.0 / (inst.sweepTime * sr);
        for (size_t i = 0; i < total; ++i)
            buf.incs[i] = std::min(v.inc * std::exp2(inst.sweep * std::exp(-rate * i) / 12.0), 0.45);
        v.incs = buf.incs.data();
    }
    const bool two = inst.detune != 0 && inst.wave != Wave::Noise;
    const bool filtered = inst.cutoff > 0 || inst.highpass > 0;
    float* out = buf.out.data();
    const float* env = buf.env.data();
    switch (inst.wave) {
        case Wave::Sine: renderWave<Wave::Sine>(out, env, total, v, two, filtered); break;
        case Wave::Triangle: renderWave<Wave::Triangle>(out, env, total, v, two, filtered); break;
        case Wave::Saw: renderWave<Wave::Saw>(out, env, total, v, two, filtered); break;
        case Wave::Square: renderWave<Wave::Square>(out, env, total, v, two, filtered); break;
        case Wave::Noise: renderWave<Wave::Noise>(out, env, total, v, two, filtered); break;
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
    VoiceBuffers voice;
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
                    addVoice(mix, voice.out, length, start, gain, inst.pan, static_cast<float>(inst.echo));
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

    auto toInt = [scale](float v) {
        float x = std::clamp(v * scale, -1.0f, 1.0f) * 32767.0f;
        return static_cast<int16_t>(x >= 0 ? x + 0.5f : x - 0.5f);
    };
    Pcm pcm;
    pcm.samples.resize(mix.frames * 2);
    for (size_t i = 0; i < mix.frames; ++i) {
        pcm.samples[2 * i] = toInt(mix.left[i]);
        pcm.samples[2 * i + 1] = toInt(mix.right[i]);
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
