#pragma once
// The one assembly of a run's services, shared by every backend: the runtime,
// the stores, the random source, HTTP, the user's files, the extension hub and
// the image views' picture loader. A backend adds only what differs (sound,
// adverts, vibration, the browser, web views) and gets the game's Platform.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "runtime/Platform.h"
#include "runtime/Runtime.h"
#include "runtime/core/Random.h"
#include "runtime/files/FileStore.h"
#include "runtime/net/HttpClient.h"
#include "runtime/services/ExtensionHub.h"
#include "runtime/services/ImageLoader.h"
#include "runtime/store/StoreManager.h"

namespace rt {

class CallLog;

// The services whose form each backend chooses. They must outlive the assembly's frames.
struct BackendServices {
    Audio& audio;
    AdService& ads;
    VibratorDevice& vibrator;
    Browser& browser;
    WebViewFactory& webViews;
};

class CommonServices {
public:
    struct Options {
        std::filesystem::path assetsDir;
        std::filesystem::path dataDir;  // the stores and the user's files
        uint32_t seed = 0;              // of the random source
        CallLog* calls = nullptr;       // where HTTP records its requests, if anywhere
    };

    explicit CommonServices(Options options);
    ~CommonServices();
    CommonServices(const CommonServices&) = delete;
    CommonServices& operator=(const CommonServices&) = delete;

    // Takes the backend's own services into the frame's pump and the platform.
    void attach(BackendServices backend);
    // The game's view of everything; only after attach().
    Platform platform();

    Runtime& runtime() { return m_runtime; }
    StoreManager& stores() { return m_stores; }
    Random& random() { return m_random; }
    HttpClient& http() { return m_http; }
    FileStore& files() { return m_files; }
    ExtensionHub& extensions() { return m_extensions; }
    ImageLoader& images() { return m_images; }

private:
    // The services' share of every frame, after timers and tweens.
    void pump(double nowMs);
    // Nothing for pump() to do now: no transfer in flight, no report queued, no
    // web view to read and no advert to settle.
    bool pumpIdle() const;

    std::filesystem::path m_assets;
    Runtime m_runtime;
    StoreManager m_stores;
    Random m_random;
    HttpClient m_http;
    FileStore m_files;
    ExtensionHub m_extensions;
    ImageLoader m_images;
    std::optional<BackendServices> m_backend;
};

}  // namespace rt
