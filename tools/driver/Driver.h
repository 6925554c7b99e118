#pragma once
// The headless driver: runs the real game without a window and reads a script
// of commands from standard input, one answer line per query. Its language is
// in docs/driver.md. Command families register themselves from their own files.
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/backend/headless/HeadlessPlatform.h"
#include "shell/MainController.h"

namespace hcdriver {

struct DriverError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Driver {
public:
    Driver(std::filesystem::path assets, std::filesystem::path data, std::string settingsFile);
    ~Driver();

    rt::HeadlessPlatform& headless() { return *m_headless; }
    // Starts the game when it has not started yet.
    hc::MainController& game();
    bool started() const { return m_game != nullptr; }
    // An object by path: from the shown screen, else from the objects over it.
    rt::Node& node(const std::string& path);
    void print(const std::string& line);
    int run(std::istream& in);

private:
    std::unique_ptr<rt::HeadlessPlatform> m_headless;
    std::string m_settingsFile;
    std::unique_ptr<hc::MainController> m_game;
    int m_errors = 0;
};

// What a command gets: the words after its name, and the rest of the line.
struct Args {
    std::vector<std::string> words;
    std::string rest;
    const std::string& at(size_t i) const;
    double number(size_t i) const;
};

using Command = std::function<void(Driver&, const Args&)>;
std::map<std::string, Command>& commands();

// Registers a command at start-up from any file of the driver.
struct RegisterCommand {
    RegisterCommand(const std::string& name, Command c) { commands()[name] = std::move(c); }
};

std::string jsonQuote(const std::string& s);
std::string formatNumber(double v);

}  // namespace hcdriver
