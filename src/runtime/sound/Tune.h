#pragma once
// A tune: a piece of the game's music or one sound effect, kept as data in
// assets/sounds/<name>.json (tempo, synth instruments, tracks of notes).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// A synth voice. Times are in seconds, levels 0..1.
struct Instrument {
    Wave wave = Wave::Square;
    double duty = 0.5;       // square: the share of the period spent high
    double attack = 0.005;
    double decay = 0.1;      // time to fall (nearly) to the sustain level
    double sustain = 0.7;
    double release = 0.05;   // fade after the note's time is up
    double volume = 0.5;
    double pan = 0;          // -1 left .. 1 right
    int octave = 0;          // shifts every note, so a layer can sit an octave up
    double detune = 0;       // cents; a second oscillator this far up thickens the tone
    double cutoff = 0;       // Hz of a soft low-pass; 0 leaves the tone open
    double highpass = 0;     // Hz; 0 for none
    double sweep = 0;        // semitones the pitch starts above the note (a drum's thump, a boop)...
    double sweepTime = 0.03; // ...and how fast it falls back to the note
    double echo = 0;         // how much of the voice goes into the tune's echo
    int pitch = 60;          // the note a hit ("x") plays
};

// One note or chord. Times are in whole notes from the start of the tune.
struct NoteEvent {
    double start = 0;
    double length = 0;
    std::vector<int> pitches;  // MIDI numbers (C4 = 60, A4 = 440 Hz); kHit for the instrument's own
    double velocity = 1;
    static constexpr int kHit = -1;
};

struct Track {
    std::vector<int> instruments;  // indexes into Tune::instruments; each plays every note
    std::vector<NoteEvent> notes;
    double length = 0;             // whole notes, rests included
    double volume = 1;
};

// A ping-pong echo over the instruments' sends.
struct Echo {
    double beats = 0;      // delay in quarter notes; 0 for no echo
    double feedback = 0;
    double mix = 0;
};

struct Tune {
    double tempo = 120;    // quarter notes a minute
    bool loop = false;     // music loops seamlessly; an effect rings out after its last note
    double volume = 1;
    double length = 0;     // whole notes: the loop, or the time of the notes
    Echo echo;
    std::vector<Instrument> instruments;
    std::vector<Track> tracks;

    double secondsPerWhole() const { return 240.0 / tempo; }
};

// Reads a track's notes into `track` (notes and length), e.g.
//   "C5:1/8 E5 G5:1/4. R:1/4 C4+E4+G4:1/2 x@0.5:1/16 [A4 B4:1/8]*2 |"
// A note is PITCH[@VELOCITY][:DURATION]; PITCH is R (rest), x (a hit), a name
// with # or b and an octave, or a chord of names joined by +. A duration is a
// fraction of a whole note, optionally dotted, and carries over to the next
// note (1/4 at first). [..]*N repeats; | marks bars and is skipped.
bool parseNotes(std::string_view text, Track& track, std::string& error);

std::optional<Tune> parseTune(std::string_view json, std::string& error);

// A missing, malformed or unplayable file logs one line naming it and gives nullopt.
std::optional<Tune> loadTune(const std::filesystem::path& file);

// <assets>/sounds/<name>.json, or an empty path when `name` is not a plain
// file name (letters, digits, '_', '-'), so no name reaches outside the folder.
std::filesystem::path tuneFile(const std::filesystem::path& assetsDir, std::string_view name);
// The tune file a backend may play for `name`, or empty after one log line
// when there is none (an unknown or unsafe name).
std::filesystem::path playableTuneFile(const std::filesystem::path& assetsDir, const std::string& name);

}  // namespace rt
