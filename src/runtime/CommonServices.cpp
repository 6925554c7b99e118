#include "runtime/CommonServices.h"

#include <stdexcept>

#include "runtime/services/AdService.h"
#include "runtime/services/WebView.h"

namespace rt {

CommonServices::CommonServices(Options options)
    : m_assets(options.assetsDir),
      m_runtime(options.assetsDir),
      m_stores(options.dataDir),
      m_random(options.seed),
      m_http(options.calls),
      m_files(options.dataDir),
      m_images(m_http) {
    m_runtime.scenes().setImageSource(&m_images);
    m_runtime.setServicePump([this](double nowMs) { pump(nowMs); }, [this] { return pumpIdle(); });
}

CommonServices::~CommonServices() {
    m_runtime.setServicePump(nullptr);
    m_runtime.scenes().setImageSource(nullptr);
}

void CommonServices::attach(BackendServices backend) {
    m_backend.emplace(backend);
}

void CommonServices::pump(double nowMs) {
    // Always in this order: finished and progressing transfers become events,
    // then the extensions' status reports, then the web views' reports, then
    // the adverts' own clock. Each sees what the one before it caused.
    m_http.poll();
    m_extensions.pump();
    if (!m_backend) return;
    m_backend->webViews.pump();
    m_backend->ads.update(nowMs);
}

bool CommonServices::pumpIdle() const {
    if (m_http.inFlight() > 0 || !m_extensions.idle()) return false;
    return !m_backend || (m_backend->webViews.idle() && m_backend->ads.idle());
}

Platform CommonServices::platform() {
    if (!m_backend) throw std::logic_error("the platform is asked for before the backend's services are attached");
    return Platform{
        m_runtime,          m_backend->audio, m_stores, m_random,     m_backend->ads,      m_backend->vibrator,
        m_backend->browser, m_http,           m_files,  m_extensions, m_backend->webViews, m_assets};
}

}  // namespace rt
