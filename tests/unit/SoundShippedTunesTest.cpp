// Every tune the game ships must load, synthesise, stay clear of clipping and
// be the right kind of sound. Set HC_SOUND_WAV_DIR to also write each one as a
// WAV file there, to listen to or to check with an audio tool.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "runtime/core/Log.h"
#include "runtime/sound/Synth.h"

namespace {

namespace fs = std::filesystem;

double rmsOf(const rt::Pcm& pcm) {
    double sum = 0;
    for (int16_t s : pcm.samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / std::max<size_t>(1, pcm.samples.size())) / 32768;
}

TEST(SoundShippedTunes, EveryTuneLoadsAndSoundsRight) {
    std::vector<std::string> logged;
    rt::LogSink old = rt::setLogSink([&](const std::string& line) { logged.push_back(line); });
    const char* wavDir = std::getenv("HC_SOUND_WAV_DIR");

    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(HC_ASSETS_DIR) / "sounds")) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        names.insert(name);
        SCOPED_TRACE(name);
        auto tune = rt::loadTune(entry.path());
        ASSERT_TRUE(tune);
        rt::Pcm pcm = rt::synthesize(*tune);

        int peak = 0;
        for (int16_t s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(rmsOf(pcm), 0.01);  // loud enough to hear
        // Music under -3 dBFS and effects under -6 dBFS: an effect over the
        // music seldom reaches full scale, where the mixer would clip.
        EXPECT_LT(peak, tune->loop ? 23170 : 16384);
        if (tune->loop) {
            // A duration typed wrong shifts every note after it: each track must fill the loop.
            for (size_t t = 0; t < tune->tracks.size(); ++t)
                EXPECT_DOUBLE_EQ(tune->tracks[t].length, tune->length) << "track " << t + 1;
            EXPECT_GE(pcm.milliseconds(), 15000);
            EXPECT_LE(pcm.milliseconds(), 30000);
            EXPECT_LT(rmsOf(pcm), 0.3);  // music sits under the effects
        } else {
            EXPECT_LE(pcm.milliseconds(), 3000);
            EXPECT_LE(std::abs(pcm.samples.front()), 2);
            EXPECT_LE(std::abs(pcm.samples.back()), 2);
        }
        if (wavDir) {
            std::vector<uint8_t> wav = rt::encodeWav(pcm);
            std::ofstream(fs::path(wavDir) / (name + ".wav"), std::ios::binary)
                .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        }
    }
    rt::setLogSink(std::move(old));
    EXPECT_TRUE(logged.empty()) << logged.front();
    // The two the game plays, and nothing it never plays.
    EXPECT_EQ(names, (std::set<std::string>{"SoundId3", "SoundId"}));
}

}  // namespace
