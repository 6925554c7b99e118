#pragma once
// The embedded web view: a page over a rectangle of the display that reports
// every change of its address, made by the platform's WebViewFactory.
#include <memory>
#include <string>

#include "runtime/events/EventDispatcher.h"

namespace rt {

namespace EventType {
// The player closed the view by its own window or control; no address came.
inline constexpr const char* WebViewClosed = "webViewClosed";
}  // namespace EventType

struct ViewRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// Dispatches LocationChange (a LocationEvent) on every change of address and
// WebViewClosed when the player closes it, always from the factory's pump(),
// never from inside a call of the game. After dispose() nothing more comes.
class WebView : public EventDispatcher, public std::enable_shared_from_this<WebView> {
public:
    ~WebView() override = default;

    void load(const std::string& url);
    // The address shown now; empty before the first report.
    const std::string& location() const { return m_location; }
    void setViewport(ViewRect r);
    ViewRect viewport() const { return m_viewport; }
    // Takes the view off the display for good; a second call does nothing.
    void dispose();
    bool disposed() const { return m_disposed; }

protected:
    // For the platform's views, called from its pump().
    void reportLocation(const std::string& url);
    void reportClosed();

    virtual void onLoad(const std::string& url) = 0;
    virtual void onViewport(ViewRect) {}
    virtual void onDispose() = 0;

private:
    std::string m_location;
    ViewRect m_viewport;
    bool m_disposed = false;
};

class WebViewFactory {
public:
    virtual ~WebViewFactory() = default;
    virtual std::shared_ptr<WebView> create() = 0;
    // Delivers what the live views reported since the last call; once a frame.
    virtual void pump() {}
    // True when a pump now would deliver nothing. A factory that cannot tell
    // says no, so its pumps keep coming every frame.
    virtual bool idle() const { return false; }
};

}  // namespace rt
