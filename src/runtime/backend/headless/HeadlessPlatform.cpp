#include "runtime/backend/headless/HeadlessPlatform.h"

namespace rt {

HeadlessPlatform::HeadlessPlatform(std::filesystem::path assetsDir, std::filesystem::path dataDir)
    : m_assets(assetsDir), m_runtime(assetsDir), m_audio(m_calls, assetsDir), m_stores(dataDir), m_random(1),
      m_ads(m_calls), m_vibrator(m_calls), m_browser(m_calls), m_http(&m_calls), m_files(dataDir) {
    ExtensionHub::setCurrent(&m_extensions);
    m_vk = headless::installScriptedVk(m_extensions, m_calls);
    m_runtime.addFrameWork([this](double now) {
        m_http.poll();
        m_extensions.pump();
        m_ads.update(now);
    });
    // Social corner: pictures for image views, and the web view's reports once a frame.
    ImageSource::setCurrent(&m_images);
    m_runtime.addFrameWork([this](double) { m_webViews.pump(); });
}

HeadlessPlatform::~HeadlessPlatform() {
    ExtensionHub::setCurrent(nullptr);
    if (ImageSource::current() == &m_images) ImageSource::setCurrent(nullptr);
}

void HeadlessPlatform::removeVk() {
    headless::removeScriptedVk(m_extensions);
    m_vk.reset();
}

Platform HeadlessPlatform::platform() {
    Platform p;
    p.runtime = &m_runtime;
    p.audio = &m_audio;
    p.stores = &m_stores;
    p.random = &m_random;
    p.ads = &m_ads;
    p.vibrator = &m_vibrator;
    p.browser = &m_browser;
    p.http = &m_http;
    p.files = &m_files;
    p.extensions = &m_extensions;
    p.webViews = &m_webViews;
    p.assetsDir = m_assets;
    return p;
}

}  // namespace rt
