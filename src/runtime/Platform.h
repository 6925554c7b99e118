#pragma once
// Everything the game reaches of the platform, handed to it by the backend:
// the runtime and each outside service behind its interface. The game never
// includes an SDL, curl, SQLite or Lua header; it sees only these.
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
    Runtime* runtime = nullptr;
    Audio* audio = nullptr;
    StoreManager* stores = nullptr;
    Random* random = nullptr;
    AdService* ads = nullptr;
    VibratorDevice* vibrator = nullptr;
    Browser* browser = nullptr;
    HttpClient* http = nullptr;
    FileStore* files = nullptr;
    ExtensionHub* extensions = nullptr;
    WebViewFactory* webViews = nullptr;
    std::filesystem::path assetsDir;
};

}  // namespace rt
