#pragma once
// Everything the game reaches of the platform, handed to it by the backend:
// the runtime and each outside service behind its interface. The game never
// includes an SDL, curl, SQLite or Lua header; it sees only these.
// Every service is always there (a backend without one supplies a stand-in),
// so each is a reference; the platform's owner outlives the game.
#include <filesystem>

namespace rt {

class Runtime;
class Audio;
class StoreManager;
class Random;
class AdService;
class VibratorDevice;
class Browser;
class HttpClient;
class FileStore;
class ExtensionHub;
class WebViewFactory;

struct Platform {
    Runtime& runtime;
    Audio& audio;
    StoreManager& stores;
    Random& random;
    AdService& ads;
    VibratorDevice& vibrator;
    Browser& browser;
    HttpClient& http;
    FileStore& files;
    ExtensionHub& extensions;
    WebViewFactory& webViews;
    std::filesystem::path assetsDir;
};

}  // namespace rt
