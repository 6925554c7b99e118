/*
 * Runs a script of commands from standard input against the game on the headless platform. main
 * settles the folders, takes the data folder's lock and hands over to Driver::run, which looks up
 * each line's first word in the commands() table and calls the entry with the remaining words.
 * Commands reach back through game(), node() and print(); the game starts at the first call that
 * needs it. The exit code is 0 when every command succeeded, 1 when one failed and 2 when the run
 * could not be set up.
 */
#include "Driver.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include <nlohmann/json.hpp>

#include "runtime/core/Log.h"
#include "runtime/store/DataFolderLock.h"
#include "vkbridge/VK.h"

namespace hcdriver {

// The table is a function-local static, built on first use, because registrations run during
// static initialisation of other files, whose order is not fixed. Registering a name again
// replaces its command.
std::map<std::string, Command>& commands() {
    static std::map<std::string, Command> table;
    return table;
}

const std::string& Args::at(size_t i) const {
    // Indexes count from 0 but the message counts from 1: a missing at(0) reports argument 1.
    if (i >= words.size()) throw DriverError("missing argument " + std::to_string(i + 1));
    return words[i];
}

double Args::number(size_t i) const {
    const std::string& w = at(i);
    try {
        size_t used = 0;
        double v = std::stod(w, &used);
        // stod stops at the first character it cannot use, so "12ms" yields 12 with used at 2 of 4
        // and is refused. This DriverError is a runtime_error, so the catch below, meant for
        // stod's own exceptions, does not take it.
        if (used != w.size()) throw DriverError("not a number: " + w);
        return v;
    } catch (const std::logic_error&) {
        throw DriverError("not a number: " + w);
    }
}

// dump() adds the quotes and escapes line breaks, so a text of several lines still prints as one.
std::string jsonQuote(const std::string& s) { return nlohmann::json(s).dump(); }

std::string formatNumber(double v) {
    if (std::fabs(v - std::round(v)) < 1e-9) return std::to_string(static_cast<long long>(std::llround(v)));
    char buf[64];
    // Four decimals, then the trailing zeros go: 2.5 becomes "2.5000" and ends as "2.5"; 0.00001
    // becomes "0.0000", then "0.", then "0".
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

Driver::Driver(std::filesystem::path assets, std::filesystem::path data, std::string settingsFile)
    : m_headless(std::make_unique<rt::HeadlessPlatform>(assets, data, hc::VK::EXTENSION_ID)), m_settingsFile(std::move(settingsFile)) {}

Driver::~Driver() {
    // The game goes first: it holds handles into the platform.
    m_game.reset();
}

// Settings are read at the first call, not in the constructor. Commands that do not come through
// here, such as random or vk-absent, can therefore prepare the platform before the game starts.
hc::MainController& Driver::game() {
    if (!m_game) {
        hc::AppSettings settings = hc::AppSettings::load(m_settingsFile);
        m_game = std::make_unique<hc::MainController>(m_headless->platform(), std::move(settings));
        m_game->checkScenes();
        m_game->start();
    }
    return *m_game;
}

rt::Node& Driver::node(const std::string& path) {
    game();
    rt::Stage& stage = m_headless->runtime().stage();
    // The screen is searched first, so it wins when both hold the path; with no screen only the
    // overlay is searched.
    if (rt::Node* screen = stage.screen())
        if (rt::Node* n = screen->find(path)) return *n;
    if (rt::Node* n = stage.overlayLayer().find(path)) return *n;
    throw DriverError("no object at '" + path + "'");
}

void Driver::print(const std::string& line) {
    std::cout << line << '\n';
    std::cout.flush();
}

int Driver::run(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        line = line.substr(start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        std::istringstream words(line);
        std::string name;
        words >> name;
        Args args;
        // Relies on the indentation being cut above, so the name starts at 0. Unlike words, rest
        // keeps inner runs of blanks, which store-set needs for its text.
        size_t restAt = line.find_first_not_of(' ', name.size());
        args.rest = restAt == std::string::npos ? std::string() : line.substr(restAt);
        for (std::string w; words >> w;) args.words.push_back(w);
        auto it = commands().find(name);
        // A failing command is printed and counted, and the script goes on with the next line.
        try {
            if (it == commands().end()) throw DriverError("unknown command '" + name + "'");
            it->second(*this, args);
        } catch (const std::exception& e) {
            ++m_errors;
            print(std::string("error: ") + name + ": " + e.what());
        }
    }
    return m_errors > 0 ? 1 : 0;
}

}  // namespace hcdriver

int main(int argc, char** argv) {
    std::filesystem::path assets = HC_ASSETS_DIR;
    std::filesystem::path data;
    std::string settings;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "option " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--data") data = value();
        else if (a == "--settings") settings = value();
        else if (a == "--assets") assets = value();
        else {
            std::cerr << "usage: hidden-cats-driver [--data DIR] [--settings FILE] [--assets DIR] < script\n";
            return 2;
        }
    }
    // Done after all options are read, so --assets moves the default settings file wherever it
    // stands on the command line.
    if (settings.empty()) settings = (assets / "settings.json").string();
    // Without --data the run gets a folder of its own, gone when it ends.
    std::filesystem::path madeData;
    if (data.empty()) {
        // mkdtemp overwrites the X's in place, so it needs this writable string and not a literal.
        std::string tmpl = (std::filesystem::temp_directory_path() / "hidden-cats-driver-XXXXXX").string();
        const char* made = mkdtemp(tmpl.data());
        if (!made) {
            std::cerr << "cannot make a data folder\n";
            return 2;
        }
        // madeData is set only here, so the removal at the end cannot touch a folder given with
        // --data.
        data = madeData = made;
    }
    int rc = 2;
    // Taken before the Driver opens the folder and held until main returns.
    const rt::DataFolderLock folderLock(data);
    if (folderLock.heldElsewhere()) {
        std::cerr << "hidden-cats-driver: " << folderLock.message() << '\n';
        return 2;
    }
    try {
        // Scoped to the try block, so the game and platform are gone before their folder is
        // removed.
        hcdriver::Driver driver(assets, data, settings);
        rc = driver.run(std::cin);
    } catch (const std::exception& e) {
        std::cerr << "hidden-cats-driver: " << e.what() << '\n';
    }
    if (!madeData.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(madeData, ec);
    }
    return rc;
}
