#pragma once
// The whole platform without a window: a virtual clock, software drawing on
// request, and recording fakes for every outside service.
#include <filesystem>
#include <memory>

#include "runtime/Platform.h"
#include "runtime/Runtime.h"
#include "runtime/backend/headless/Fakes.h"
#include "runtime/backend/headless/RecordingAudio.h"
#include "runtime/backend/headless/ScriptedExtension.h"
#include "runtime/backend/headless/ScriptedWebView.h"
#include "runtime/core/CallLog.h"
#include "runtime/core/Random.h"
#include "runtime/files/FileStore.h"
#include "runtime/net/HttpClient.h"
#include "runtime/services/ExtensionHub.h"
#include "runtime/services/ImageLoader.h"
#include "runtime/store/StoreManager.h"

namespace rt {

class HeadlessPlatform {
public:
    HeadlessPlatform(std::filesystem::path assetsDir, std::filesystem::path dataDir);
    ~HeadlessPlatform();

    Platform platform();
    Runtime& runtime() { return m_runtime; }
    CallLog& calls() { return m_calls; }
    RecordingAds& ads() { return m_ads; }
    RecordingVibrator& vibrator() { return m_vibrator; }
    headless::RecordingAudio& audio() { return m_audio; }
    Random& random() { return m_random; }
    StoreManager& stores() { return m_stores; }
    HttpClient& http() { return m_http; }
    ExtensionHub& extensions() { return m_extensions; }
    // The scripted VK extension, or nullptr after removeVk().
    headless::ScriptedExtension* vk() { return m_vk.get(); }
    void removeVk();

    // Runs the virtual clock forward by ms: frames and timers in their order.
    void advance(double ms) { m_runtime.advanceTo(m_runtime.now() + ms); }
    void draw(Bitmap& target) { m_runtime.draw(target); }

private:
    std::filesystem::path m_assets;
    CallLog m_calls;
    Runtime m_runtime;
    headless::RecordingAudio m_audio;
    StoreManager m_stores;
    Random m_random;
    RecordingAds m_ads;
    RecordingVibrator m_vibrator;
    RecordingBrowser m_browser;
    HttpClient m_http;
    FileStore m_files;
    ExtensionHub m_extensions;
    std::shared_ptr<headless::ScriptedExtension> m_vk;
    // The sign-in's web view and the image views' pictures (social corner).
    headless::ScriptedWebViews m_webViews{m_calls};
    ImageLoader m_images{m_http};
};

}  // namespace rt
