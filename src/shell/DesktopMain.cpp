// The desktop game: a window on SDL2, the stores in the user's data folder,
// sound through SDL_mixer and the desktop's own stand-ins for phone services.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include "runtime/Runtime.h"
#include "runtime/backend/sdl/DesktopStandIns.h"
#include "runtime/backend/sdl/SdlAudio.h"
#include "runtime/backend/sdl/SdlWindow.h"
#include "runtime/backend/sdl/WebKitView.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/files/FileStore.h"
#include "runtime/net/HttpClient.h"
#include "runtime/services/ExtensionHub.h"
#include "runtime/services/ImageLoader.h"
#include "runtime/store/StoreManager.h"
#include "shell/MainController.h"

namespace {

std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "hidden-cats";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "hidden-cats";
    return std::filesystem::current_path() / "hidden-cats-data";
}

int runGame(const std::filesystem::path& assets, const std::filesystem::path& data, const hc::AppSettings& settings,
            const rt::sdl::WindowOptions& options);

int usage() {
    std::cerr << "usage: hidden-cats [--windowed] [--settings FILE] [--data DIR] [--assets DIR]"
                 " [--screenshot-after MS FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets = HC_ASSETS_DIR;
    std::filesystem::path data = defaultDataDir();
    std::string settingsFile;
    rt::sdl::WindowOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--windowed") options.windowed = true;
        else if (a == "--screenshot-after" && i + 2 < argc) {
            options.screenshotAfterMs = std::atof(argv[++i]);
            options.screenshotFile = argv[++i];
        } else if ((a == "--settings" || a == "--data" || a == "--assets") && i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "--settings") settingsFile = v;
            else if (a == "--data") data = v;
            else assets = v;
        } else return usage();
    }
    if (settingsFile.empty()) settingsFile = (assets / "settings.json").string();

    hc::AppSettings settings;
    try {
        settings = hc::AppSettings::load(settingsFile);
    } catch (const std::exception& e) {
        std::cerr << "hidden-cats: " << e.what() << '\n';
        return 1;
    }

    SDL_Init(0);
    int rc = runGame(assets, data, settings, options);
    // Every SDL object (audio, window) is gone by now, as SDL_Quit requires.
    SDL_Quit();
    return rc;
}

namespace {

int runGame(const std::filesystem::path& assets, const std::filesystem::path& data, const hc::AppSettings& settings,
            const rt::sdl::WindowOptions& options) {
    rt::Runtime runtime(assets);
    rt::sdl::SdlWindow window(runtime, options);
    if (!window.ok()) return 1;
    rt::sdl::SdlAudio audio(assets);
    audio.preloadAll();
    rt::StoreManager stores(data);
    rt::Random random(std::random_device{}());
    rt::HttpClient http;
    http.addSecret(settings.FIREBASE_API_KEY);
    rt::FileStore files(data);
    rt::ExtensionHub extensions;
    rt::ExtensionHub::setCurrent(&extensions);  // no VK extension on the desktop
    rt::sdl::DesktopStandIns standIns(runtime);
    rt::ImageLoader images(http);  // profile and friends' photos
    rt::ImageSource::setCurrent(&images);
    rt::sdl::WebKitViews webViews(rt::sdl::WebKitViews::besideExecutable());

    rt::Platform platform;
    platform.runtime = &runtime;
    platform.audio = &audio;
    platform.stores = &stores;
    platform.random = &random;
    platform.ads = &standIns.ads();
    platform.vibrator = &standIns.vibrator();
    platform.browser = &standIns.browser();
    platform.http = &http;
    platform.files = &files;
    platform.extensions = &extensions;
    platform.webViews = &webViews;
    platform.assetsDir = assets;
    runtime.addFrameWork([&](double now) {
        http.poll();
        extensions.pump();
        webViews.pump();
        standIns.ads().update(now);
    });

    try {
        hc::MainController game(platform, settings);
        game.checkScenes(true);
        game.start();
        window.run([&] { game.backKey(); });
    } catch (const std::exception& e) {
        rt::logLine(std::string("hidden-cats: ") + e.what());
        rt::ExtensionHub::setCurrent(nullptr);
        rt::ImageSource::setCurrent(nullptr);
        return 1;
    }
    rt::ExtensionHub::setCurrent(nullptr);
    rt::ImageSource::setCurrent(nullptr);
    return 0;
}

}  // namespace
