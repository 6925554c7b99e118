// A voice is an oscillator (or two, detuned), a soft filter and an envelope.
// The envelope and a pitch sweep are worked out exactly every 32 frames and
// drawn as straight lines between, so the loop over frames has no exp in it.
#include "runtime/sound/Voice.h"

#include "runtime/sound/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rt {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr size_t kBlock = 32;

const std::array<float, 4097>& sineTable() {
    static const std::array<float, 4097> table = [] {
        std::array<float, 4097> t{};
        for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<float>(std::sin(2 * kPi * i / 4096.0));
        return t;
    }();
    return table;
}

// The correction that takes the step out of a saw or square edge (band-limits
// it), so high notes do not alias into a harsh buzz.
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
        // Less the wave's mean, so a narrow pulse does not push the mix off centre.
        return (t < duty ? 1.0 : -1.0) + polyBlep(t, dt) - polyBlep(u, dt) - (2 * duty - 1);
    } else {
        rng ^= rng << 13;
        rng ^= rng >> 17;
        rng ^= rng << 5;
        return rng * (2.0 / 4294967295.0) - 1;
    }
}

// The shape of a note in time, exact at any frame.
struct Shape {
    size_t attack, gate, release, total;
    double rate, sustain, gateLevel;

    Shape(const Instrument& inst, size_t gateFrames) {
        const double sr = kSampleRate;
        attack = std::max<size_t>(1, static_cast<size_t>(std::max(inst.attack, kMinAttack) * sr));
        release = static_cast<size_t>(std::max(inst.release, kMinRelease) * sr);
        gate = gateFrames;
        // The decay falls 99% of the way to the sustain level in `decay` seconds;
        // even "no decay" takes a few milliseconds, or the drop would click.
        rate = 4.6 / (std::max(inst.decay, kMinRelease) * sr);
        sustain = inst.sustain;
        total = gate + release;
        // A plucked voice that has died away (-80 dB) ends there: no need to render silence.
        if (sustain == 0) total = std::min(total, attack + static_cast<size_t>(9.2 / rate) + 1);
        gateLevel = held(gate);
    }
    double held(size_t i) const {
        if (i < attack) return static_cast<double>(i) / attack;
        return sustain + (1 - sustain) * std::exp(-rate * static_cast<double>(i - attack));
    }
    // A linear attack, an exponential fall to the sustain level, and after the
    // note's time a quadratic fade to silence.
    double at(size_t i) const {
        if (i >= total) return 0;
        if (i < gate) return held(i);
        double t = 1 - static_cast<double>(i - gate) / release;
        return gateLevel * t * t;
    }
};

struct Setup {
    const Shape* shape;
    double inc;         // phase step a frame at the note's pitch
    double sweep;       // semitones the pitch starts off
    double sweepRate;   // per frame
    double ratio;       // of the second oscillator's step to the first's
    double duty;
    float lowA, highA;  // filter coefficients; 1 and 0 leave the tone open
    uint32_t seed;
    float gainL, gainR, gainS;
};

template <Wave W, bool Two, bool Filtered, bool Send>
void renderLoop(const MixBus& bus, size_t start, const Setup& v) {
    const float* sine = sineTable().data();
    const Shape& shape = *v.shape;
    double phase = 0, phase2 = 0.25;  // a quarter turn apart, so a pair does not start as one loud wave
    uint32_t rng = v.seed | 1u, rng2 = (v.seed * 2654435761u) | 1u;
    const float lowA = v.lowA, lowB = 1 - v.lowA, highA = v.highA, highB = 1 - v.highA;
    float y1 = 0, y2 = 0, low = 0;
    auto incAt = [&](size_t i) {
        if (v.sweep == 0) return v.inc;
        return std::min(v.inc * std::exp2(v.sweep * std::exp(-v.sweepRate * i) / 12.0), 0.45);
    };

    size_t total = shape.total;
    size_t at = start;
    if (bus.ring) at %= bus.frames;
    else if (start >= bus.frames) return;
    else total = std::min(total, bus.frames - start);

    double inc = incAt(0);
    for (size_t b = 0; b < total; b += kBlock) {
        const size_t end = std::min(b + kBlock, total);
        const float n = static_cast<float>(end - b);
        float level = static_cast<float>(shape.at(b));
        const float slope = (static_cast<float>(shape.at(end)) - level) / n;
        const double nextInc = incAt(end);
        const double dinc = (nextInc - inc) / n;
        for (size_t i = b; i < end; ++i) {
            double x = waveAt<W>(phase, inc, v.duty, rng, sine);
            phase += inc;
            if (phase >= 1) phase -= 1;
            if constexpr (Two) {
                const double inc2 = inc * v.ratio;
                x = 0.5 * (x + waveAt<W>(phase2, inc2, v.duty, rng2, sine));
                phase2 += inc2;
                if (phase2 >= 1) phase2 -= 1;
            }
            inc += dinc;
            float y = static_cast<float>(x);
            if constexpr (Filtered) {
                // Written as b*y + a*x so each chain is one multiply and one add long.
                y1 = lowB * y1 + lowA * y;
                y2 = lowB * y2 + lowA * y1;
                low = highB * low + highA * y2;
                y = y2 - low;
            }
            y *= level;
            level += slope;
            bus.left[at] += y * v.gainL;
            bus.right[at] += y * v.gainR;
            if constexpr (Send) bus.send[at] += y * v.gainS;
            if (++at == bus.frames) at = 0;  // only reached on a ring: the frames were cut to fit otherwise
        }
        inc = nextInc;
    }
}

template <Wave W, bool Two, bool Filtered>
void pickSend(const MixBus& bus, size_t start, const Setup& v) {
    if (bus.send && v.gainS != 0) renderLoop<W, Two, Filtered, true>(bus, start, v);
    else renderLoop<W, Two, Filtered, false>(bus, start, v);
}

template <Wave W>
void pickLoop(const MixBus& bus, size_t start, const Setup& v, bool two, bool filtered) {
    if (two && filtered) pickSend<W, true, true>(bus, start, v);
    else if (two) pickSend<W, true, false>(bus, start, v);
    else if (filtered) pickSend<W, false, true>(bus, start, v);
    else pickSend<W, false, false>(bus, start, v);
}

}  // namespace

size_t voiceFrames(const Instrument& inst, size_t gate) { return Shape(inst, gate).total; }

void renderVoice(const MixBus& bus, const Instrument& inst, double hz, size_t start, size_t gate, float gain,
                 uint32_t seed) {
    if (bus.frames == 0 || gain == 0) return;
    const double sr = kSampleRate;
    Shape shape(inst, gate);
    Setup v;
    v.shape = &shape;
    v.inc = std::min(hz / sr, 0.45);
    v.sweep = inst.sweep;
    v.sweepRate = 1.0 / (inst.sweepTime * sr);
    v.ratio = std::exp2(inst.detune / 1200.0);
    v.duty = inst.duty;
    v.lowA = inst.cutoff > 0 ? static_cast<float>(1 - std::exp(-2 * kPi * inst.cutoff / sr)) : 1.0f;
    v.highA = inst.highpass > 0 ? static_cast<float>(1 - std::exp(-2 * kPi * inst.highpass / sr)) : 0.0f;
    v.seed = seed;
    // Equal-power panning: a voice keeps its loudness wherever it sits.
    const double angle = (inst.pan + 1) * kPi / 4;
    v.gainL = gain * static_cast<float>(std::cos(angle));
    v.gainR = gain * static_cast<float>(std::sin(angle));
    v.gainS = gain * static_cast<float>(inst.echo);

    const bool two = inst.detune != 0 && inst.wave != Wave::Noise;
    const bool filtered = inst.cutoff > 0 || inst.highpass > 0;
    switch (inst.wave) {
        case Wave::Sine: return pickLoop<Wave::Sine>(bus, start, v, two, filtered);
        case Wave::Triangle: return pickLoop<Wave::Triangle>(bus, start, v, two, filtered);
        case Wave::Saw: return pickLoop<Wave::Saw>(bus, start, v, two, filtered);
        case Wave::Square: return pickLoop<Wave::Square>(bus, start, v, two, filtered);
        case Wave::Noise: return pickLoop<Wave::Noise>(bus, start, v, two, filtered);
    }
}

}  // namespace rt
