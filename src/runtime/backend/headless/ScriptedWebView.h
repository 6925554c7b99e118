#pragma once
// The web view as the headless driver plays it: records what the game asks of
// it in the call log, and changes address or closes when the script says.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/CallLog.h"
#include "runtime/services/WebView.h"

namespace rt::headless {

class ScriptedWebView : public WebView {
public:
    explicit ScriptedWebView(CallLog& log) : m_log(log) {}

    // Queued, and delivered by the factory's next pump, as a real view's are.
    void navigate(const std::string& url) { m_pending.push_back({false, url}); }
    void closeByPlayer() { m_pending.push_back({true, {}}); }
    void deliver();
    bool hasPending() const { return !m_pending.empty(); }

protected:
    // A load shows its address first, as a real view reports the page it opens.
    void onLoad(const std::string& url) override;
    void onViewport(ViewRect r) override;
    void onDispose() override;

private:
    struct Pending {
        bool close;
        std::string url;
    };
    CallLog& m_log;
    std::deque<Pending> m_pending;
};

// Lines: "web create", "web viewport X Y W H", "web load ADDRESS" (without its
// query, which can carry the sign-in's state), "web dispose".
class ScriptedWebViews : public WebViewFactory {
public:
    explicit ScriptedWebViews(CallLog& log) : m_log(log) {}
    std::shared_ptr<WebView> create() override;
    void pump() override;
    bool idle() const override;
    // The newest view that is not disposed, or nullptr.
    ScriptedWebView* current();

private:
    CallLog& m_log;
    std::vector<std::shared_ptr<ScriptedWebView>> m_views;
};

}  // namespace rt::headless
