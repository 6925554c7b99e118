// The recording audio and the game's Sound and SoundChannel over it: the call
// lines, channel ids, and what stopping a channel twice or a channel of nothing does.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/backend/headless/RecordingAudio.h"
#include "runtime/core/Log.h"
#include "runtime/sound/Sound.h"

namespace {

using Lines = std::vector<std::string>;

class SoundAudio : public testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown has to put the old one back before the
        // fixture is destroyed; otherwise a later log line would reach a dead object.
        m_oldSink = rt::setLogSink([this](const std::string& line) { m_logged.push_back(line); });
    }
    void TearDown() override { rt::setLogSink(std::move(m_oldSink)); }

    rt::CallLog m_calls;
    // Holds a reference to the call log, which is therefore declared first: it is built before the
    // audio and destroyed after it.
    rt::headless::RecordingAudio m_audio{m_calls, HC_ASSETS_DIR};
    Lines m_logged;
    rt::LogSink m_oldSink;
};

TEST_F(SoundAudio, RecordsPlaysAndStopsWithTheSoundsName) {
    int menu = m_audio.play("SoundId3", 0, 50);
    int search = m_audio.play("SoundId", 250.5, 1);
    int again = m_audio.play("SoundId3", 1500, 0);
    // Channel ids count up from 1 over all sounds, which leaves 0 free to mean that nothing plays.
    EXPECT_EQ(menu, 1);
    EXPECT_EQ(search, 2);
    EXPECT_EQ(again, 3);
    m_audio.stop(menu);
    m_audio.stop(menu);  // already stopped
    m_audio.stop(0);
    m_audio.stop(99);
    EXPECT_TRUE(m_audio.playing(again));  // stopping one channel leaves the other of the same sound
    m_audio.stop(again);
    // Five stops were called but two lines are expected: a repeated stop, channel 0 and an id
    // never given out leave no line.
    EXPECT_EQ(m_calls.take(), (Lines{"sound play SoundId3 0 50", "sound play SoundId 250.5 1",
                                     "sound play SoundId3 1500 0", "sound stop SoundId3", "sound stop SoundId3"}));
    EXPECT_TRUE(m_audio.playing(search));
    EXPECT_TRUE(m_logged.empty());
}

TEST_F(SoundAudio, AnUnknownSoundFailsLoudlyAndPlaysNothing) {
    // A sound is asked for by its bare name: a path that leads back to a real sound, or a name
    // with its file ending, counts as unknown, just like an empty one.
    for (const char* name : {"SoundId4", "", "../sounds/SoundId", "SoundId.json"}) {
        m_logged.clear();
        EXPECT_EQ(m_audio.play(name, 0, 1), 0) << name;
        EXPECT_EQ(m_logged.size(), 1u) << name;
    }
    EXPECT_TRUE(m_calls.take().empty());
    EXPECT_EQ(m_audio.play("SoundId", 0, 1), 1);  // failures use up no channel ids
}

TEST_F(SoundAudio, VolumeIsRecordedShortAndHeldToItsRange) {
    // At most three decimals are written and trailing zeros are dropped, so 1/3 becomes 0.333 and
    // 0.5 stays 0.5. Values outside 0 to 1 are moved to the nearer end.
    const std::vector<std::pair<double, const char*>> cases = {
        {0, "volume 0"},    {1, "volume 1"},     {0.5, "volume 0.5"}, {0.25, "volume 0.25"},
        {1.0 / 3, "volume 0.333"}, {2, "volume 1"}, {-1, "volume 0"},
    };
    for (const auto& [v, line] : cases) {
        m_audio.setVolume(v);
        EXPECT_EQ(m_calls.take(), Lines{line}) << v;
    }
    m_audio.setVolume(0.5);
    // NaN compares false with both ends of the range, so clamping alone would not catch it; the
    // volume set before must stay.
    m_audio.setVolume(std::nan(""));
    EXPECT_DOUBLE_EQ(m_audio.volume(), 0.5);
}

TEST_F(SoundAudio, ChannelsOfASoundStopOnlyWhatTheyPlayed) {
    // A channel that was never given a sound is not valid, and stopping it must do nothing.
    rt::SoundChannel none;
    EXPECT_FALSE(none.valid());
    none.stop();

    rt::Sound music(m_audio, "SoundId");
    rt::SoundChannel first = music.play(0, 50);
    rt::SoundChannel second = music.play(0, 50);
    ASSERT_TRUE(first.valid());
    EXPECT_NE(first.id(), second.id());
    first.stop();
    first.stop();

    rt::Sound missing(m_audio, "no-such-tune");
    rt::SoundChannel nothing = missing.play(0, 1);
    EXPECT_FALSE(nothing.valid());
    nothing.stop();

    // The second stop of the same channel adds no line, and the missing tune leaves neither a play
    // nor a stop.
    EXPECT_EQ(m_calls.take(), (Lines{"sound play SoundId 0 50", "sound play SoundId 0 50", "sound stop SoundId"}));
    EXPECT_TRUE(m_audio.playing(second.id()));
    // The one logged line comes from the failed play, so stopping the empty channels logs nothing.
    EXPECT_EQ(m_logged.size(), 1u);
}

}  // namespace
