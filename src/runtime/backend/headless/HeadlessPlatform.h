#pragma once
// The whole platform without a window: the common services on a virtual
// clock, software drawing on request, and recording fakes for every outside
// service that differs from the desktop.
#include <filesystem>
#include <memory>
#include <string>

#include "runtime/CommonServices.h"
#include "runtime/Platform.h"
#include "runtime/Runtime.h"
#include "runtime/backend/headless/Fakes.h"
#include "runtime/backend/headless/RecordingAudio.h"
#include "runtime/backend/headless/ScriptedExtension.h"
#include "runtime/backend/headless/ScriptedWebView.h"
#include "runtime/core/CallLog.h"

namespace rt {

class HeadlessPlatform {
public:
    // The scripted VK extension is registered under `vkExtensionId`, the id
    // the game looks for.
    HeadlessPlatform(std::filesystem::path assetsDir, std::filesystem::path dataDir, std::string vkExtensionId);
    ~HeadlessPlatform();

    Platform platform() { return m_services.platform(); }
    Runtime& runtime() { return m_services.runtime(); }
    CallLog& calls() { return m_calls; }
    RecordingAds& ads() { return m_ads; }
    RecordingVibrator& vibrator() { return m_vibrator; }
    headless::RecordingAudio& audio() { return m_audio; }
    headless::ScriptedWebViews& webViews() { return m_webViews; }
    Random& random() { return m_services.random(); }
    StoreManager& stores() { return m_services.stores(); }
    HttpClient& http() { return m_services.http(); }
    ExtensionHub& extensions() { return m_services.extensions(); }
    // The scripted VK extension, or nullptr after removeVk().
    headless::ScriptedExtension* vk() { return m_vk.get(); }
    void removeVk();

    // Runs the virtual clock forward by ms: frames and timers in their order.
    void advance(double ms) { runtime().advanceTo(runtime().now() + ms); }
    void draw(Bitmap& target) { runtime().draw(target); }

private:
    CallLog m_calls;
    CommonServices m_services;
    headless::RecordingAudio m_audio;
    RecordingAds m_ads;
    RecordingVibrator m_vibrator;
    RecordingBrowser m_browser;
    // The sign-in's web view (social corner).
    headless::ScriptedWebViews m_webViews{m_calls};
    std::string m_vkId;
    std::shared_ptr<headless::ScriptedExtension> m_vk;
};

}  // namespace rt
