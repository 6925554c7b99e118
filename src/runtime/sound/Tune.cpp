// Tune files: JSON read with nlohmann, every field checked, so a bad file gives
// one clear line and a silent sound instead of a crash or a noise.
#include "runtime/sound/Tune.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "runtime/core/Log.h"

namespace rt {
namespace {

using nlohmann::json;

// Bounds well above what any tune needs, so a bad file cannot ask for hundreds
// of megabytes of samples or minutes of work.
constexpr double kMaxSeconds = 60;
constexpr size_t kMaxTracks = 32;
constexpr size_t kMaxLayers = 8;

// Reads optional number fields and holds the caller's error string by reference, so a failure at
// any depth lands directly in parseTune's `error`.
struct Reader {
    std::string& error;

    // A missing key leaves `out` alone, so the struct defaults hold. A number out of range is
    // pulled to the nearer bound, not refused: a volume of 1.5 becomes 1. Only a value of another
    // type fails.
    bool number(const json& obj, const char* key, double& out, double lo, double hi) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_number()) return fail(std::string("'") + key + "' is not a number");
        out = std::clamp(it->get<double>(), lo, hi);
        return true;
    }
    bool fail(std::string what) {
        error = std::move(what);
        return false;
    }
};

// Sets no message and leaves `wave` alone on failure; readInstrument words the error, since it
// knows the instrument's name.
bool readWave(const json& value, Wave& wave) {
    static const std::map<std::string, Wave> kWaves = {{"sine", Wave::Sine},
                                                       {"triangle", Wave::Triangle},
                                                       {"square", Wave::Square},
                                                       {"saw", Wave::Saw},
                                                       {"noise", Wave::Noise}};
    if (!value.is_string()) return false;
    auto it = kWaves.find(value.get<std::string>());
    if (it == kWaves.end()) return false;
    wave = it->second;
    return true;
}

bool readInstrument(const std::string& name, const json& obj, Instrument& inst, Reader& r) {
    if (!obj.is_object()) return r.fail("instrument '" + name + "' is not an object");
    if (auto it = obj.find("wave"); it != obj.end() && !readWave(*it, inst.wave))
        return r.fail("instrument '" + name + "' has an unknown wave");
    double octave = inst.octave;
    double pitch = inst.pitch;
    // The chain stops at the first bad field, so the error names that one. The lower bound of
    // sweepTime keeps it above zero.
    bool ok = r.number(obj, "duty", inst.duty, 0.05, 0.95) && r.number(obj, "attack", inst.attack, 0, 5) &&
              r.number(obj, "decay", inst.decay, 0, 10) && r.number(obj, "sustain", inst.sustain, 0, 1) &&
              r.number(obj, "release", inst.release, 0, 5) && r.number(obj, "volume", inst.volume, 0, 1) &&
              r.number(obj, "pan", inst.pan, -1, 1) && r.number(obj, "octave", octave, -4, 4) &&
              r.number(obj, "detune", inst.detune, -100, 100) && r.number(obj, "cutoff", inst.cutoff, 0, 20000) &&
              r.number(obj, "highpass", inst.highpass, 0, 20000) && r.number(obj, "sweep", inst.sweep, -48, 48) &&
              r.number(obj, "sweepTime", inst.sweepTime, 0.001, 2) && r.number(obj, "echo", inst.echo, 0, 1) &&
              r.number(obj, "pitch", pitch, 0, 127);
    if (!ok) {
        r.error = "instrument '" + name + "': " + r.error;
        return false;
    }
    // Both are already clamped, so the casts fit; they cut towards zero, 1.9 to 1 and -1.9 to -1.
    inst.octave = static_cast<int>(octave);
    inst.pitch = static_cast<int>(pitch);
    return true;
}

// "notes" may be one string or a list of strings (one a phrase, for reading).
bool readNotes(const json& value, std::string& out) {
    if (value.is_string()) {
        out = value.get<std::string>();
        return true;
    }
    if (!value.is_array()) return false;
    for (const auto& part : value) {
        if (!part.is_string()) return false;
        out += part.get<std::string>();
        // The space keeps the last token of one phrase apart from the first of the next. The list
        // is parsed as one text, so a group or a carried duration may run across phrases.
        out += ' ';
    }
    return true;
}

// Resolves instrument names to indexes through `names`, so all instruments have to be read before
// the first track. `track` is filled step by step and is complete only when this returns true.
bool readTrack(size_t index, const json& obj, const std::map<std::string, int>& names, Track& track,
               Reader& r) {
    std::string where = "track " + std::to_string(index + 1);
    if (!obj.is_object()) return r.fail(where + " is not an object");
    auto inst = obj.find("instrument");
    std::vector<json> wanted;
    if (inst != obj.end() && inst->is_array()) wanted.assign(inst->begin(), inst->end());
    else if (inst != obj.end()) wanted.push_back(*inst);
    if (wanted.empty()) return r.fail(where + " names no instrument");
    if (wanted.size() > kMaxLayers) return r.fail(where + " names too many instruments");
    for (const auto& w : wanted) {
        auto found = w.is_string() ? names.find(w.get<std::string>()) : names.end();
        if (found == names.end()) return r.fail(where + " names an unknown instrument " + w.dump());
        track.instruments.push_back(found->second);
    }
    // The new message is built from r.error before fail() overwrites it.
    if (!r.number(obj, "volume", track.volume, 0, 1)) return r.fail(where + ": " + r.error);
    std::string text;
    auto notes = obj.find("notes");
    if (notes == obj.end() || !readNotes(*notes, text)) return r.fail(where + " has no notes text");
    std::string noteError;
    if (!parseNotes(text, track, noteError)) return r.fail(where + ": " + noteError);
    return true;
}

}  // namespace

// Reads the general fields first, then the echo, the instruments and last the tracks, which refer
// to instruments by index. The first problem sets `error` and ends the read; keys it does not look
// for are ignored.
std::optional<Tune> parseTune(std::string_view text, std::string& error) {
    // No callback and no exceptions: bad text comes back as a discarded value.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    Reader r{error};
    Tune tune;
    auto tempo = doc.find("tempo");
    // Unlike the other numbers, the tempo is required and is refused when out of range, not
    // clamped. It scales the time of every note: 240 / tempo is 12 seconds a whole note at 20 and
    // 0.6 at 400.
    if (tempo == doc.end() || !tempo->is_number() || tempo->get<double>() < 20 || tempo->get<double>() > 400) {
        error = "'tempo' must be a number from 20 to 400";
        return std::nullopt;
    }
    tune.tempo = tempo->get<double>();
    if (auto loop = doc.find("loop"); loop != doc.end()) {
        if (!loop->is_boolean()) {
            error = "'loop' is not true or false";
            return std::nullopt;
        }
        tune.loop = loop->get<bool>();
    }
    double bars = 0;
    double beatsPerBar = 4;
    if (!r.number(doc, "volume", tune.volume, 0, 1) || !r.number(doc, "bars", bars, 0, 1000) ||
        !r.number(doc, "beatsPerBar", beatsPerBar, 1, 16))
        return std::nullopt;
    // Without this object the delay stays 0, which means no echo. Feedback is capped below 1 so
    // that the repeats die away.
    if (auto echo = doc.find("echo"); echo != doc.end()) {
        if (!echo->is_object()) {
            error = "'echo' is not an object";
            return std::nullopt;
        }
        if (!r.number(*echo, "beats", tune.echo.beats, 0, 8) ||
            !r.number(*echo, "feedback", tune.echo.feedback, 0, 0.9) ||
            !r.number(*echo, "mix", tune.echo.mix, 0, 1))
            return std::nullopt;
    }

    auto instruments = doc.find("instruments");
    if (instruments == doc.end() || !instruments->is_object() || instruments->empty()) {
        error = "'instruments' must name at least one instrument";
        return std::nullopt;
    }
    std::map<std::string, int> names;
    for (const auto& [name, obj] : instruments->items()) {
        Instrument inst;
        if (!readInstrument(name, obj, inst, r)) return std::nullopt;
        // The size before push_back is the index this instrument is about to get.
        names[name] = static_cast<int>(tune.instruments.size());
        tune.instruments.push_back(inst);
    }

    auto tracks = doc.find("tracks");
    if (tracks == doc.end() || !tracks->is_array() || tracks->empty() || tracks->size() > kMaxTracks) {
        error = "'tracks' must hold 1 to " + std::to_string(kMaxTracks) + " tracks";
        return std::nullopt;
    }
    double longest = 0;
    for (size_t i = 0; i < tracks->size(); ++i) {
        Track track;
        if (!readTrack(i, (*tracks)[i], names, track, r)) return std::nullopt;
        longest = std::max(longest, track.length);
        tune.tracks.push_back(std::move(track));
    }
    // A loop's length is its bars when given, so a track ending in a rest still
    // keeps the beat across the seam.
    tune.length = bars > 0 ? bars * beatsPerBar / 4 : longest;
    if (tune.length <= 0) {
        error = "the tune has no length";
        return std::nullopt;
    }
    // Both are tested because the given bars may be shorter than the longest track. At tempo 120 a
    // whole note lasts 2 seconds, so 30 of them just pass.
    if (std::max(tune.length, longest) * tune.secondsPerWhole() > kMaxSeconds) {
        error = "the tune is longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " seconds";
        return std::nullopt;
    }
    return tune;
}

// parseTune knows no file, so the path is put in front of its message here.
std::optional<Tune> loadTune(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        logLine("sound: cannot read " + file.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto tune = parseTune(text.str(), error);
    if (!tune) logLine("sound: " + file.string() + ": " + error);
    return tune;
}

// Works on the name alone and does not look at the disk. Dots and slashes are refused, so "../x"
// and "a.json" both give an empty path.
std::filesystem::path tuneFile(const std::filesystem::path& assetsDir, std::string_view name) {
    bool plain = !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
    if (!plain) return {};
    return assetsDir / "sounds" / (std::string(name) + ".json");
}

}  // namespace rt

namespace rt {

// Looks only for a regular file and does not read it, so a malformed tune still gets its path here
// and fails in loadTune.
std::filesystem::path playableTuneFile(const std::filesystem::path& assetsDir, const std::string& name) {
    std::filesystem::path file = tuneFile(assetsDir, name);
    std::error_code ec;
    // With `ec`, a file system error counts as no file instead of throwing.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
        logLine("sound: no tune for '" + name + "' in " + (assetsDir / "sounds").string());
        return {};
    }
    return file;
}

}  // namespace rt
