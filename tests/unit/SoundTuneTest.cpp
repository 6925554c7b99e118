// Tune files: the note text, the JSON around it, and what a bad file does.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "../support/TempDir.h"
#include "runtime/core/Log.h"
#include "runtime/sound/Tune.h"

namespace {

using rt::NoteEvent;

// One row of the table: a note text and the single note it must parse to. Pitches are MIDI
// numbers, so C4 is 60 and A4 is 69. Lengths are fractions of a whole note, so a quarter is 0.25.
struct NoteCase {
    const char* text;
    std::vector<int> pitches;
    double length;
    double velocity;
};

// ctest lists each case by its note text, not by its bytes.
void PrintTo(const NoteCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// A test name from the note text: sharps, flats, durations and the rest spelt
// in letters, since names take only letters, digits and underscores.
std::string noteCaseName(const testing::TestParamInfo<NoteCase>& info) {
    // Builds the name one character at a time: "C#5:1/16" gives "CSharp5_For1Of16". Characters
    // without a branch, such as spaces, are dropped. GoogleTest needs distinct names within a
    // suite, so a new row whose text differs from another just in its spaces would collide.
    std::string name;
    for (const char* p = info.param.text; *p; ++p) {
        const char c = *p;
        // The cast matters because std::isalnum is undefined for a negative char. The full stop
        // branch looks one character ahead: "0.5" gives "0Point5", while the closing stop of
        // "1/4." meets the terminator and gives "Dotted".
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        else if (c == '#') name += "Sharp";
        else if (c == ':') name += "_For";
        else if (c == '/') name += "Of";
        else if (c == '.') name += std::isdigit(static_cast<unsigned char>(p[1])) ? "Point" : "Dotted";
        else if (c == '+') name += "And";
        else if (c == '@') name += "_At";
        else if (c == '|') name += "Bar";
    }
    return name;
}

class SoundNoteTest : public testing::TestWithParam<NoteCase> {};

TEST_P(SoundNoteTest, ReadsOneNote) {
    const NoteCase& c = GetParam();
    rt::Track track;
    std::string error;
    // The first two checks are ASSERTs because the lines after them read notes[0].
    ASSERT_TRUE(rt::parseNotes(c.text, track, error)) << error;
    ASSERT_EQ(track.notes.size(), 1u);
    EXPECT_EQ(track.notes[0].pitches, c.pitches);
    EXPECT_DOUBLE_EQ(track.notes[0].length, c.length);
    // The track holds one note starting at 0, so its length must equal the note's, even with bar
    // lines and spaces around it.
    EXPECT_DOUBLE_EQ(track.length, c.length);
    EXPECT_DOUBLE_EQ(track.notes[0].velocity, c.velocity);
}

// The octave belongs to the letter, and the accidental is applied afterwards: Cb4 is 60 - 1 = 59,
// and B#3 is 59 + 1 = 60. A dot adds half the length, so 1/4. is 0.25 + 0.125 = 0.375. C0 and G9
// give 12 and 127, the latter being the highest MIDI pitch.
INSTANTIATE_TEST_SUITE_P(Table, SoundNoteTest,
                         testing::Values(NoteCase{"C4", {60}, 0.25, 1},  // a quarter until told otherwise
                                         NoteCase{"A4:1/8", {69}, 0.125, 1},
                                         NoteCase{"C#5:1/16", {73}, 0.0625, 1},
                                         NoteCase{"Bb3:1/2", {58}, 0.5, 1},
                                         NoteCase{"Cb4", {59}, 0.25, 1},
                                         NoteCase{"B#3", {60}, 0.25, 1},
                                         NoteCase{"C0:1", {12}, 1, 1},
                                         NoteCase{"G9:2", {127}, 2, 1},
                                         NoteCase{"E5:3/8", {76}, 0.375, 1},
                                         NoteCase{"D5:1/4.", {74}, 0.375, 1},
                                         NoteCase{"C4+E4+G4:1/2", {60, 64, 67}, 0.5, 1},
                                         NoteCase{"x@0.5:1/16", {NoteEvent::kHit}, 0.0625, 0.5},
                                         NoteCase{"  |  F#2@0:1/32 | ", {42}, 0.03125, 0}),
                         noteCaseName);

TEST(SoundNoteText, TimesRunOnThroughRestsGroupsAndBars) {
    rt::Track track;
    std::string error;
    // A note or rest without a length takes the one last given, so D5 and the first R last 1/8 and
    // E5 starts at 0.375. E5 ends at 0.625, three passes of two sixteenths reach 1.0, and R:1/8
    // moves the nested group to 1.125.
    ASSERT_TRUE(rt::parseNotes("C5:1/8 D5 R E5:1/4 | [G5:1/16 A5]*3 R:1/8 | [[B5:1/32]*2 R]*2", track, error))
        << error;
    std::vector<std::pair<double, int>> got;
    for (const auto& n : track.notes) got.emplace_back(n.start, n.pitches[0]);
    std::vector<std::pair<double, int>> want = {
        {0, 72},      {0.125, 74},  {0.375, 76},                                      // the rest holds 1/8
        {0.625, 79},  {0.6875, 81}, {0.75, 79},   {0.8125, 81}, {0.875, 79}, {0.9375, 81},
        {1.125, 83},  {1.15625, 83}, {1.21875, 83}, {1.25, 83}};                     // R inside takes 1/32
    // Exact comparison of doubles works here because the starts are sums of 1/8, 1/16 and 1/32,
    // which binary floating point holds without rounding.
    EXPECT_EQ(got, want);
    // The last B5 ends at 1.28125, and the closing rest adds 1/32. A trailing rest therefore
    // counts towards the track's length although it adds no note.
    EXPECT_DOUBLE_EQ(track.length, 1.3125);
}

TEST(SoundNoteText, RefusesBadTokensAndNamesThem) {
    // Each pair holds a note text and a fragment its error must contain. The single quotes are
    // part of the fragment, so a message naming 'C4' does not satisfy the case that expects 'C'.
    // The limit cases go past a bound: nine nested brackets, 256 * 256 = 65536 notes, and a chord
    // of nine pitches.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"C4 H4", "'H4'"},     {"C", "'C'"},           {"c4", "'c4'"},         {"C10", "'C10'"},
        {"C4++E4", "'C4++E4'"}, {"C4:0", "'C4:0'"},    {"C4:1/0", "'C4:1/0'"}, {"C4:/4", "'C4:/4'"},
        {"C4:abc", "'C4:abc'"}, {"C4:", "'C4:'"},      {"C4@2", "'C4@2'"},     {"C4@x", "'C4@x'"},
        {"[C4", "'['"},         {"C4]", "']'"},        {"[C4]*0", "repeat"},   {"[C4]x2", "'x2'"},
        {"[[[[[[[[[C4]]]]]]]]]", "deep"},              {"[[C4:1/64]*256]*256", "too many"},
        {"C3+D3+E3+F3+G3+A3+B3+C4+D4", "chord"},
    };
    for (const auto& [text, named] : cases) {
        rt::Track track;
        std::string error;
        EXPECT_FALSE(rt::parseNotes(text, track, error)) << text;
        EXPECT_NE(error.find(named), std::string::npos) << text << " -> " << error;
    }
}

// A tune that must load although its pan of -2 is out of range. The file test below loads it too
// and expects an empty log, so holding the pan to its edge must not produce a log line.
constexpr const char* kGoodTune = R"({
  "tempo": 90, "bars": 2, "beatsPerBar": 3, "loop": true, "volume": 0.5,
  "echo": {"beats": 0.5, "feedback": 0.2, "mix": 0.3},
  "instruments": {"lead": {"wave": "triangle", "release": 0.2, "pan": -2}, "drum": {"wave": "noise"}},
  "tracks": [{"instrument": ["lead", "drum"], "notes": ["C5:1/4 E5", "G5:1/2"], "volume": 0.8}]
})";

TEST(SoundTuneJson, ReadsATune) {
    std::string error;
    auto tune = rt::parseTune(kGoodTune, error);
    ASSERT_TRUE(tune) << error;
    EXPECT_DOUBLE_EQ(tune->tempo, 90);
    EXPECT_TRUE(tune->loop);
    // Bars decide the length when they are given: 2 bars * 3 beats * 1/4 = 1.5 whole notes. The
    // track alone adds up to 1/4 + 1/4 + 1/2 = 1.
    EXPECT_DOUBLE_EQ(tune->length, 1.5);  // two bars of 3/4, not the 1 whole note of the track
    ASSERT_EQ(tune->instruments.size(), 2u);
    ASSERT_EQ(tune->tracks.size(), 1u);
    EXPECT_EQ(tune->tracks[0].instruments.size(), 2u);
    EXPECT_EQ(tune->tracks[0].notes.size(), 3u);  // the phrases joined
    // A track refers to its instruments by index into the tune's own list, in the order the file
    // names them, so entry 0 leads to "lead".
    const rt::Instrument& lead = tune->instruments[static_cast<size_t>(tune->tracks[0].instruments[0])];
    EXPECT_EQ(lead.wave, rt::Wave::Triangle);
    EXPECT_DOUBLE_EQ(lead.pan, -1);  // out of range: held to the edge
}

TEST(SoundTuneJson, RefusesBadFilesWithAReason) {
    // Valid pieces shared by the cases, so that a case built from them fails for the one thing it
    // breaks or leaves out.
    const std::string inst = R"("instruments": {"a": {"wave": "sine"}})";
    const std::string track = R"("tracks": [{"instrument": "a", "notes": "C4"}])";
    // Pairs a file with a word its error must contain; nullptr marks a file that must parse. The
    // "longer" cases are far over the limit: at tempo 20 a beat lasts 3 s, so 1000 bars of 4 beats
    // take 12000 s. In the other, the bar takes 12 s, but two notes of 64 whole notes make 512
    // beats, or 1536 s.
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"{\"tempo\": 120,", "JSON"},
        {"[1, 2]", "object"},
        {"{" + inst + "," + track + "}", "tempo"},
        {"{\"tempo\": 0," + inst + "," + track + "}", "tempo"},
        {"{\"tempo\": \"fast\"," + inst + "," + track + "}", "tempo"},
        {"{\"tempo\": 120, \"loop\": \"yes\"," + inst + "," + track + "}", "loop"},
        {"{\"tempo\": 120, \"volume\": \"loud\"," + inst + "," + track + "}", "volume"},
        {"{\"tempo\": 120," + track + "}", "instruments"},
        {R"({"tempo": 120, "instruments": {"a": {"wave": "organ"}},)" + track + "}", "wave"},
        {R"({"tempo": 120, "instruments": {"a": {"attack": "slow"}},)" + track + "}", "attack"},
        {"{\"tempo\": 120," + inst + "}", "tracks"},
        {"{\"tempo\": 120," + inst + R"(, "tracks": [{"instrument": "b", "notes": "C4"}]})", "\"b\""},
        {"{\"tempo\": 120," + inst + R"(, "tracks": [{"instrument": "a"}]})", "notes"},
        {"{\"tempo\": 120," + inst + R"(, "tracks": [{"instrument": "a", "notes": "C4 Q4"}]})", "'Q4'"},
        // A rest alone has a length: a silent tune, but a tune.
        {"{\"tempo\": 120," + inst + R"(, "tracks": [{"instrument": "a", "notes": "R"}]})", nullptr},
        {"{\"tempo\": 120," + inst + R"(, "tracks": [{"instrument": "a", "notes": ""}]})", "length"},
        {"{\"tempo\": 20, \"bars\": 1000," + inst + "," + track + "}", "longer"},
        // A short loop cannot hide a long track: an effect would ring for all of it.
        {"{\"tempo\": 20, \"bars\": 1," + inst + R"(, "tracks": [{"instrument": "a", "notes": "[C4:64]*2"}]})",
         "longer"},
        {"{\"tempo\": 120," + inst + R"(, "tracks": [{"instrument": ["a","a","a","a","a","a","a","a","a"],
           "notes": "C4"}]})", "too many"},
    };
    for (const auto& [text, reason] : cases) {
        std::string error;
        auto tune = rt::parseTune(text, error);
        if (!reason) {
            EXPECT_TRUE(tune) << text << " -> " << error;
            continue;
        }
        EXPECT_FALSE(tune) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << text << " -> " << error;
    }
}

// Collects the log lines in memory while a test runs and gives it a temporary folder to write tune
// files into.
class SoundTuneFile : public testing::Test {
protected:
    void SetUp() override {
        // Setting a sink hands back the one it replaces, which is kept so that TearDown can put it
        // back. The lambda captures this, so it must not stay installed once the fixture is gone.
        m_oldSink = rt::setLogSink([this](const std::string& line) { m_log.push_back(line); });
    }
    void TearDown() override {
        rt::setLogSink(std::move(m_oldSink));
    }
    std::filesystem::path write(const std::string& name, const std::string& text) {
        auto path = m_dir / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the caller gets the path and loads the file.
        std::ofstream(path) << text;
        return path;
    }

    // Must be declared before m_dir, which is initialised from it.
    hctest::TempDir m_temp{"hc-sound-"};
    const std::filesystem::path m_dir = m_temp.path();
    std::vector<std::string> m_log;
    rt::LogSink m_oldSink;
};

TEST_F(SoundTuneFile, ABadFileLogsOneLineNamingItAndGivesNothing) {
    // The binary text passes its length of 4 explicitly. It begins with a zero byte, so building
    // the string from the pointer alone would give an empty one.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"broken.json", "{\"tempo\": 12"},
        {"badnote.json",
         R"({"tempo": 120, "instruments": {"a": {}}, "tracks": [{"instrument": "a", "notes": "C4 Z9"}]})"},
        {"binary.json", std::string("\0\xff\xfe{", 4)},
    };
    for (const auto& [name, text] : files) {
        // Emptied for each file, so that the count of one below belongs to this load.
        m_log.clear();
        EXPECT_FALSE(rt::loadTune(write(name, text))) << name;
        ASSERT_EQ(m_log.size(), 1u) << name;
        EXPECT_NE(m_log[0].find(name), std::string::npos) << m_log[0];
    }
    m_log.clear();
    // A file that cannot be found follows the same rule as one that cannot be parsed: no tune, and
    // a single line with its name.
    EXPECT_FALSE(rt::loadTune(m_dir / "missing.json"));
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_NE(m_log[0].find("missing.json"), std::string::npos);
}

TEST_F(SoundTuneFile, AGoodFileLoadsQuietly) {
    EXPECT_TRUE(rt::loadTune(write("good.json", kGoodTune)));
    EXPECT_TRUE(m_log.empty());
}

TEST(SoundTuneName, OnlyPlainNamesReachTheSoundsFolder) {
    EXPECT_EQ(rt::tuneFile("assets", "SoundId3"), std::filesystem::path("assets") / "sounds" / "SoundId3.json");
    EXPECT_EQ(rt::tuneFile("assets", "coin-2_b"), std::filesystem::path("assets") / "sounds" / "coin-2_b.json");
    // An empty path is how a name is refused. A dot is enough for that, so "click.json" fails as
    // well as "..", and so do separators of either kind, a space and the empty name.
    for (const char* bad : {"", "../settings", "a/b", "a\\b", "click.json", "/etc/passwd", "..", "a b"})
        EXPECT_TRUE(rt::tuneFile("assets", bad).empty()) << bad;
}

}  // namespace
