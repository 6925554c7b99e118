// The desktop game: a window on SDL2, the stores in the user's data folder,
// sound through SDL_mixer and the desktop's own stand-ins for phone services.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include "runtime/CommonServices.h"
#include "runtime/backend/sdl/DesktopStandIns.h"
#include "runtime/backend/sdl/SdlAudio.h"
#include "runtime/backend/sdl/SdlSession.h"
#include "runtime/backend/sdl/SdlWindow.h"
#include "runtime/backend/sdl/WebKitView.h"
#include "runtime/core/Log.h"
#include "runtime/store/DataFolderLock.h"
#include "shell/DesktopTexts.h"
#include "shell/MainController.h"

namespace {

// An unset or empty variable falls through to the next choice, so the working folder serves only
// when neither variable has a value. With XDG_DATA_HOME empty and HOME=/home/u the result is
// /home/u/.local/share/hidden-cats.
std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "hidden-cats";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "hidden-cats";
    return std::filesystem::current_path() / "hidden-cats-data";
}

// Defined in the second unnamed namespace below main; the two signatures must stay alike, or
// main's call would refer to a function with no body.
int runGame(const std::filesystem::path& assets, const std::filesystem::path& data, const hc::AppSettings& settings,
            const rt::sdl::WindowOptions& options);

// Returns 2 for main to pass on, which keeps a bad command line apart from the 1 of a failed
// start.
int usage() {
    std::cerr << "usage: hidden-cats [--windowed] [--settings FILE] [--data DIR] [--assets DIR]"
                 " [--screenshot-after MS FILE] [--first-frame-time]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets = HC_ASSETS_DIR;
    std::filesystem::path data = defaultDataDir();
    std::string settingsFile;
    rt::sdl::WindowOptions options;
    options.title = hc::WindowTitle;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--windowed")
            options.windowed = true;
        else if (a == "--first-frame-time")
            options.firstFrameTime = true;
        else if (a == "--screenshot-after" && i + 2 < argc) {
            // Takes two values: with "--screenshot-after 500 a.png" the index moves from the
            // option to 500, then to a.png, and the loop steps past it. An option short of its
            // values fails its test above and ends in usage().
            options.screenshotAfterMs = std::atof(argv[++i]);
            options.screenshotFile = argv[++i];
        } else if ((a == "--settings" || a == "--data" || a == "--assets") && i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "--settings")
                settingsFile = v;
            else if (a == "--data")
                data = v;
            else
                assets = v;
        } else
            return usage();
    }
    // Resolved after the loop so that --assets counts wherever it stands on the command line.
    if (settingsFile.empty()) settingsFile = (assets / "settings.json").string();

    hc::AppSettings settings;
    try {
        settings = hc::AppSettings::load(settingsFile);
    } catch (const std::exception& e) {
        std::cerr << "hidden-cats: " << e.what() << '\n';
        return 1;
    }

    // A local of main, so the folder stays locked for the whole of runGame and is released only
    // after the SDL session has ended.
    const rt::DataFolderLock folderLock(data);
    if (folderLock.heldElsewhere()) {
        std::cerr << "hidden-cats: " << folderLock.message() << '\n';
        return 1;
    }

    rt::sdl::SdlSession sdl;
    // Every SDL object (audio, window) is gone when runGame returns.
    return runGame(assets, data, settings, options);
}

namespace {

int runGame(const std::filesystem::path& assets, const std::filesystem::path& data, const hc::AppSettings& settings,
            const rt::sdl::WindowOptions& options) {
    rt::CommonServices services({assets, data, std::random_device{}(), nullptr});
    rt::sdl::SdlWindow window(services.runtime(), options);
    if (!window.ok()) return 1;
    rt::sdl::SdlAudio audio(assets);
    audio.preloadAll();
    // No VK extension on the desktop: the hub stays empty and the game runs without VK.
    rt::sdl::DesktopStandIns standIns(services.runtime(), hc::houseAdvert());
    // The sign-in window opens over the game's window, wherever that is then.
    rt::sdl::WebKitViews webViews(rt::sdl::WebKitViews::besideExecutable(), rt::sdl::placeOf(window.handle()));
    // Comes before the game is built, since MainController takes the platform as its constructor
    // argument and uses its services from then on.
    services.attach({audio, standIns.ads(), standIns.vibrator(), standIns.browser(), webViews});

    try {
        hc::MainController game(services.platform(), settings);
        // Throws on a scene that lacks a needed object, so the run ends here with a logged message
        // and not later, when the player opens that screen.
        game.checkScenes(true);
        game.start();
        window.run([&] { game.backKey(); });
    } catch (const std::exception& e) {
        // By now the game, local to the try block, is already destroyed, while the window, sound
        // and services still exist.
        rt::logLine(std::string("hidden-cats: ") + e.what());
        return 1;
    }
    return 0;
}

}  // namespace
