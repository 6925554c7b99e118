/*
 * Wires the recording fakes into the common services, all writing to one call log, then puts the
 * scripted extension on those services' hub.
 */
#include "runtime/backend/headless/HeadlessPlatform.h"

namespace rt {

HeadlessPlatform::HeadlessPlatform(std::filesystem::path assetsDir, std::filesystem::path dataDir,
                                   std::string vkExtensionId)
    : m_services({assetsDir, dataDir, 1, &m_calls}),
      m_audio(m_calls, assetsDir),
      m_ads(m_calls),
      m_vibrator(m_calls),
      m_browser(m_calls),
      m_vkId(std::move(vkExtensionId)) {
    // Member order builds the services before the fakes, so the fakes are handed over here, once
    // they exist.
    m_services.attach({m_audio, m_ads, m_vibrator, m_browser, m_webViews});
    m_vk = headless::installScriptedVk(m_services.extensions(), m_vkId, m_calls);
}

HeadlessPlatform::~HeadlessPlatform() = default;

void HeadlessPlatform::removeVk() {
    headless::removeScriptedVk(m_services.extensions(), m_vkId);
    m_vk.reset();
}

}  // namespace rt
