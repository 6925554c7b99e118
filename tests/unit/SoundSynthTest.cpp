// The synthesiser: lengths from the tempo, pitch, levels, and loops that join
// without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "runtime/sound/Synth.h"

namespace {

rt::Tune tuneOf(const std::string& json) {
    std::string error;
    auto tune = rt::parseTune(json, error);
    EXPECT_TRUE(tune) << error;
    return tune.value_or(rt::Tune{});
}

int peakOf(const rt::Pcm& pcm, size_t from = 0, size_t to = SIZE_MAX) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, pcm.samples.size()); ++i) peak = std::max(peak, std::abs(pcm.samples[i]));
    return peak;
}

// The largest step from one frame to the next inside the sound, left channel.
int largestStep(const rt::Pcm& pcm) {
    int step = 0;
    for (size_t i = 2; i < pcm.samples.size(); i += 2)
        step = std::max(step, std::abs(pcm.samples[i] - pcm.samples[i - 2]));
    return step;
}

TEST(SoundSynth, LengthComesFromTheTempo) {
    struct Case {
        const char* head;
        const char* notes;
        size_t frames;
    };
    const Case cases[] = {
        {R"("tempo": 100, "bars": 2, "loop": true)", "C4:1/4", 211680},                   // 8 beats of 0.6 s
        {R"("tempo": 120, "bars": 4, "beatsPerBar": 3, "loop": true)", "C4", 264600},   // 12 beats of 0.5 s
        {R"("tempo": 120, "loop": true)", "C4:1/2 R:1/4", 66150},                      // the track: 1.5 s
        {R"("tempo": 90, "loop": true)", "[C4:1/8 E4 G4]*5", 220500},                  // 15 eighths of 1/3 s
    };
    for (const auto& c : cases) {
        rt::Tune tune = tuneOf(std::string("{") + c.head + R"(, "instruments": {"a": {"wave": "sine"}},
            "tracks": [{"instrument": "a", "notes": ")" + c.notes + "\"}]}");
        EXPECT_EQ(rt::tuneFrames(tune), c.frames) << c.head;
        EXPECT_EQ(rt::synthesize(tune).frames(), c.frames) << c.head;
    }
}

TEST(SoundSynth, NotesSoundAtTheirPitch) {
    struct Case {
        const char* wave;
        const char* note;
        int octave;
        double hz;
    };
    const Case cases[] = {{"sine", "A4", 0, 440},     {"triangle", "A4", 0, 440}, {"square", "A4", 0, 440},
                          {"saw", "A4", 0, 440},      {"sine", "A5", 0, 880},     {"sine", "C4", 0, 261.63},
                          {"square", "A4", -1, 220},  {"sine", "Bb3", 1, 466.16}};
    for (const auto& c : cases) {
        rt::Pcm pcm = rt::synthesize(tuneOf(std::string(R"({"tempo": 60, "instruments": {"a": {"wave": ")") +
                                            c.wave + R"(", "octave": )" + std::to_string(c.octave) +
                                            R"(}}, "tracks": [{"instrument": "a", "notes": ")" + c.note +
                                            R"(:1/4"}]})"));
        // Count upward zero crossings over half a second of the steady note.
        size_t from = rt::kSampleRate / 10, to = from + rt::kSampleRate / 2;
        int crossings = 0;
        for (size_t i = from; i < to; ++i)
            if (pcm.samples[2 * i - 2] < 0 && pcm.samples[2 * i] >= 0) ++crossings;
        EXPECT_NEAR(crossings * 2.0, c.hz, 3) << c.wave << " " << c.note;
    }
}

// A loop with a long ring on its last note and an echo: both run past the end.
constexpr const char* kRingingLoop = R"({"tempo": 120, "bars": BARS, "loop": true,
  "echo": {"beats": 0.75, "feedback": 0.4, "mix": 0.5},
  "instruments": {"bell": {"wave": "triangle", "decay": 0.4, "sustain": 0.5, "release": 0.6, "echo": 0.6},
                  "bass": {"wave": "square", "duty": 0.3, "cutoff": 800, "release": 0.3, "pan": 0.5}},
  "tracks": [{"instrument": "bell", "notes": "[C5:1/8 E5 G5 C6:1/8. D6:1/16 B5:1/4 G5:1/8]*REPEAT"},
             {"instrument": "bass", "notes": "[C3:1/2 G2:1/2]*REPEAT"}]})";

std::string ringingLoop(int bars, int repeat) {
    std::string text = kRingingLoop;
    text.replace(text.find("BARS"), 4, std::to_string(bars));
    for (size_t at; (at = text.find("REPEAT")) != std::string::npos;) text.replace(at, 6, std::to_string(repeat));
    return text;
}

TEST(SoundSynth, ALoopJoinsAsIfItHadAlwaysBeenPlaying) {
    rt::Pcm once = rt::synthesize(tuneOf(ringingLoop(1, 1)));
    rt::Pcm twice = rt::synthesize(tuneOf(ringingLoop(2, 2)));
    ASSERT_EQ(twice.frames(), 2 * once.frames());

    // What rang past the end came back at the start, so the start is not silent...
    EXPECT_GT(std::abs(once.samples[0]) + std::abs(once.samples[1]), 100);
    // ...and the seam is no bigger a step than any inside the loop.
    size_t last = once.samples.size() - 2;
    EXPECT_LE(std::abs(once.samples[0] - once.samples[last]), largestStep(once));
    // Played twice, each pass is the single loop: nothing marks where it joined.
    int worst = 0;
    for (size_t i = 0; i < once.samples.size(); ++i) {
        worst = std::max(worst, std::abs(twice.samples[i] - once.samples[i]));
        worst = std::max(worst, std::abs(twice.samples[i + once.samples.size()] - once.samples[i]));
    }
    EXPECT_LE(worst, 2);
}

TEST(SoundSynth, NotesStartAndEndWithoutAClick) {
    // A square wave starts at full height: only the envelope keeps it from clicking.
    rt::Pcm pcm = rt::synthesize(tuneOf(R"({"tempo": 120, "loop": true, "instruments": {"a": {"wave": "square",
        "attack": 0, "release": 0}}, "tracks": [{"instrument": "a", "notes": "C5:1/4 R:1/4"}]})"));
    EXPECT_LE(peakOf(pcm, 0, 2), 1);
    EXPECT_LT(peakOf(pcm, 0, 20), peakOf(pcm) / 4);  // the first ten frames still rising
    // After the note's half second and its 5 ms fade: silence up to the seam.
    EXPECT_LE(peakOf(pcm, 2 * (rt::kSampleRate / 2 + rt::kSampleRate / 200 + 1)), 1);

    rt::Pcm effect = rt::synthesize(tuneOf(R"({"tempo": 120, "instruments": {"a": {"wave": "saw",
        "release": 0.1}}, "tracks": [{"instrument": "a", "notes": "E5:1/8"}]})"));
    EXPECT_LE(peakOf(effect, 0, 2), 1);
    EXPECT_LE(peakOf(effect, effect.samples.size() - 2), 2);
    // It rings out its release after the note's 1/8 (0.25 s), and no more.
    EXPECT_NEAR(effect.milliseconds(), 350, 5);
}

TEST(SoundSynth, NoSampleClipsWhenEverythingIsLoud) {
    rt::Pcm pcm = rt::synthesize(tuneOf(R"({"tempo": 140, "loop": true, "volume": 1,
      "echo": {"beats": 0.5, "feedback": 0.9, "mix": 1},
      "instruments": {"a": {"wave": "square", "volume": 1, "echo": 1}, "b": {"wave": "saw", "volume": 1},
                      "c": {"wave": "noise", "volume": 1, "echo": 1}, "d": {"wave": "sine", "volume": 1, "sweep": 24}},
      "tracks": [{"instrument": ["a", "b", "c", "d"], "notes": "[C3+E3+G3+C4+E4:1/8 G2+D3+G3+B3]*8"}]})"));
    int peak = peakOf(pcm);
    EXPECT_LT(peak, 32767);
    EXPECT_GT(peak, 25000);  // held just under full scale, not crushed
}

TEST(SoundSynth, AQuietTuneStaysQuiet) {
    rt::Pcm pcm = rt::synthesize(tuneOf(R"({"tempo": 60, "volume": 0.5, "instruments": {"a": {"wave": "sine",
      "volume": 0.5, "sustain": 1, "pan": -1}}, "tracks": [{"instrument": "a", "notes": "A4:1/4"}]})"));
    EXPECT_NEAR(peakOf(pcm), 0.25 * 32767, 0.01 * 32767);
    int right = 0;
    for (size_t i = 1; i < pcm.samples.size(); i += 2) right = std::max(right, std::abs(pcm.samples[i]));
    EXPECT_LE(right, 1);  // panned hard left
}

TEST(SoundSynth, WavHeaderDescribesTheSamples) {
    rt::Pcm pcm;
    pcm.samples = {1, -2, 300, -32768};
    std::vector<uint8_t> wav = rt::encodeWav(pcm);
    ASSERT_EQ(wav.size(), 44u + 8u);
    auto u32 = [&](size_t at) { return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | uint32_t(wav[at + 3]) << 24; };
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(u32(4), 44u);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(u32(40), 8u);
    EXPECT_EQ(wav[44 + 6], 0x00);  // -32768, little-endian
    EXPECT_EQ(wav[44 + 7], 0x80);
}

}  // namespace
