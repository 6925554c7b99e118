#include "runtime/services/WebView.h"

#include "runtime/events/Event.h"

namespace rt {

void WebView::load(const std::string& url) {
    if (!m_disposed) onLoad(url);
}

void WebView::setViewport(ViewRect r) {
    if (m_disposed) return;
    m_viewport = r;
    onViewport(r);
}

void WebView::dispose() {
    if (m_disposed) return;
    m_disposed = true;
    onDispose();
}

void WebView::reportLocation(const std::string& url) {
    if (m_disposed) return;
    // A handler may drop the game's last hold on the view while it runs.
    auto self = weak_from_this().lock();
    m_location = url;
    LocationEvent event(url);
    dispatch(event);
}

void WebView::reportClosed() {
    if (m_disposed) return;
    auto self = weak_from_this().lock();
    Event event(EventType::WebViewClosed);
    dispatch(event);
    // Its window is gone whatever the listeners did.
    dispose();
}

}  // namespace rt
