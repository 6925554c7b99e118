// The note text of a track: a small hand-written parser, strict about what it
// takes, so a typo in a tune names its token instead of playing wrong notes.
#include <cctype>
#include <charconv>

#include "runtime/sound/Tune.h"

namespace rt {
namespace {

// Bounds that keep a bad file from asking for unbounded memory.
constexpr int kMaxDepth = 8;
constexpr int kMaxRepeat = 256;
constexpr size_t kMaxEvents = 20000;
constexpr size_t kMaxChord = 8;

// Recursive descent over the text: sequence() loops over items, group() calls it again for the
// inside of a bracket, and note() takes one token. m_pos, m_time and m_duration run on through all
// of them, and the first failure ends the whole parse.
class NoteParser {
public:
    NoteParser(std::string_view text, Track& track, std::string& error)
        : m_text(text), m_track(track), m_error(error) {}

    bool run() {
        if (!sequence(0)) return false;
        // sequence() also stops at a ']', and at the top level no group is open to take it.
        if (m_pos < m_text.size()) return fail("unexpected ']'");
        // The clock, not the end of the last note, so a closing rest counts.
        m_track.length = m_time;
        return true;
    }

private:
    bool fail(const std::string& what) {
        m_error = what;
        return false;
    }

    void skipSpace() {
        while (m_pos < m_text.size() &&
               (std::isspace(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '|'))
            ++m_pos;
    }

    // Reads items up to the end of the text or a ']' (left for the caller).
    bool sequence(int depth) {
        for (;;) {
            skipSpace();
            if (m_pos >= m_text.size() || m_text[m_pos] == ']') return true;
            if (m_text[m_pos] == '[') {
                if (!group(depth)) return false;
            } else if (!note()) {
                return false;
            }
        }
    }

    bool group(int depth) {
        // The outermost group arrives with depth 0, so eight nested brackets pass and the ninth
        // fails.
        if (depth >= kMaxDepth) return fail("groups nested too deep");
        ++m_pos;  // '['
        size_t firstEvent = m_track.notes.size();
        double startTime = m_time;
        if (!sequence(depth + 1)) return false;
        if (m_pos >= m_text.size()) return fail("'[' without ']'");
        ++m_pos;  // ']'
        int times = 1;
        // The '*' must touch the ']': after a space it would be read as a note and refused.
        if (m_pos < m_text.size() && m_text[m_pos] == '*') {
            ++m_pos;
            size_t begin = m_pos;
            while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
            auto digits = m_text.substr(begin, m_pos - begin);
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), times);
            if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || times < 1 ||
                times > kMaxRepeat)
                return fail("bad repeat count after ']'");
        }
        size_t lastEvent = m_track.notes.size();
        double span = m_time - startTime;
        // Tested before anything is copied. With 10 notes ahead of a group of 100 and *256, 100 *
        // 256 + 10 = 25610 is over the limit.
        if ((lastEvent - firstEvent) * static_cast<size_t>(times) + firstEvent > kMaxEvents)
            return fail("too many notes");
        // The text is parsed once and its events are copied, so a repeat keeps the lengths of the
        // first pass. At the start of a track "[A4 B4:1/8]*2" gives A4 at 0 and B4 at 0.25, a span
        // of 0.375, copies at 0.375 and 0.625, and ends at 0.75.
        for (int r = 1; r < times; ++r) {
            for (size_t i = firstEvent; i < lastEvent; ++i) {
                NoteEvent copy = m_track.notes[i];
                copy.start += span * r;
                m_track.notes.push_back(std::move(copy));
            }
        }
        m_time = startTime + span * times;
        return true;
    }

    static bool isTokenEnd(char c) {
        return std::isspace(static_cast<unsigned char>(c)) || c == '[' || c == ']' || c == '|';
    }

    bool note() {
        size_t begin = m_pos;
        while (m_pos < m_text.size() && !isTokenEnd(m_text[m_pos])) ++m_pos;
        std::string_view token = m_text.substr(begin, m_pos - begin);
        std::string quoted = "'" + std::string(token) + "'";

        std::string_view durText;
        if (auto colon = token.find(':'); colon != std::string_view::npos) {
            durText = token.substr(colon + 1);
            token = token.substr(0, colon);
        }
        double velocity = 1;
        if (auto at = token.find('@'); at != std::string_view::npos) {
            if (!number(token.substr(at + 1), velocity) || velocity < 0 || velocity > 1)
                return fail("bad velocity in " + quoted);
            token = token.substr(0, at);
        }
        // m_duration changes only on success and then stays for the notes that follow, across
        // rests and brackets.
        if (!durText.empty() && !duration(durText, m_duration)) return fail("bad duration in " + quoted);
        // A colon with nothing after it is an error, not a request for the carried duration;
        // `quoted` still has the colon that `token` has lost.
        if (durText.empty() && quoted.find(':') != std::string::npos) return fail("bad duration in " + quoted);

        NoteEvent event;
        event.start = m_time;
        event.length = m_duration;
        event.velocity = velocity;
        // A rest adds no event and only moves the clock, though its duration carries over like a
        // note's.
        if (token == "R" || token == "r") {
            m_time += m_duration;
            return true;
        }
        if (token == "x") {
            event.pitches.push_back(NoteEvent::kHit);
        } else {
            size_t from = 0;
            for (;;) {
                size_t plus = token.find('+', from);
                std::string_view name = token.substr(from, plus == std::string_view::npos ? plus : plus - from);
                int midi = 0;
                if (!pitch(name, midi)) return fail("unknown note " + quoted);
                if (event.pitches.size() == kMaxChord) return fail("too many notes in chord " + quoted);
                event.pitches.push_back(midi);
                if (plus == std::string_view::npos) break;
                from = plus + 1;
            }
        }
        if (m_track.notes.size() >= kMaxEvents) return fail("too many notes");
        m_track.notes.push_back(std::move(event));
        m_time += m_duration;
        return true;
    }

    static bool number(std::string_view text, double& out) {
        if (text.empty()) return false;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }

    // "1/8", "3/8", "1", "2", "1/4." (dotted: half as long again).
    static bool duration(std::string_view text, double& out) {
        bool dotted = !text.empty() && text.back() == '.';
        if (dotted) text.remove_suffix(1);
        int num = 0;
        int den = 1;
        auto slash = text.find('/');
        auto whole = [](std::string_view t, int& v) {
            if (t.empty()) return false;
            auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            return ec == std::errc() && end == t.data() + t.size();
        };
        // Without a slash, substr takes the whole text and `den` stays 1, so "2" is two whole
        // notes.
        if (!whole(text.substr(0, slash), num)) return false;
        if (slash != std::string_view::npos && !whole(text.substr(slash + 1), den)) return false;
        if (num < 1 || num > 64 || den < 1 || den > 128) return false;
        // "1/4." gives 1 / 4 * 1.5 = 0.375.
        out = static_cast<double>(num) / den * (dotted ? 1.5 : 1.0);
        return true;
    }

    // "C4" = 60, "A4" = 69, "F#3", "Bb5"; octaves 0 to 9.
    static bool pitch(std::string_view name, int& midi) {
        static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        if (name.size() < 2 || name.size() > 3 || name[0] < 'A' || name[0] > 'G') return false;
        int semis = kSemitone[name[0] - 'A'];
        size_t i = 1;
        if (name[i] == '#') {
            ++semis;
            ++i;
        } else if (name[i] == 'b') {
            --semis;
            ++i;
        }
        // Exactly one digit may be left, so "C10" fails; "Bb" fails on the length test before
        // name[2] is read.
        if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
        // "Bb5" is 12 * 6 + 11 - 1 = 82. The range test cuts octave 9 off above G: "G9" is 127,
        // "G#9" would be 128.
        midi = 12 * (name[i] - '0' + 1) + semis;
        return midi >= 0 && midi <= 127;
    }

    std::string_view m_text;
    Track& m_track;
    std::string& m_error;
    size_t m_pos = 0;
    double m_time = 0;
    double m_duration = 0.25;
};

}  // namespace

// Resets the notes and length but leaves the track's instruments and volume alone. On failure
// `notes` may keep what was read so far, while `length` stays 0 because run() sets it last.
bool parseNotes(std::string_view text, Track& track, std::string& error) {
    track.notes.clear();
    track.length = 0;
    return NoteParser(text, track, error).run();
}

}  // namespace rt
