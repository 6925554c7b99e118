/*
 * Replays a web view from a queue: navigate(), closeByPlayer() and the game's own loads add
 * entries, and the factory's pump() has the views report them in order. Disposed views leave the
 * factory's list at the end of a pump, and idle() holds only when no view has entries waiting.
 */
#include "runtime/backend/headless/ScriptedWebView.h"

#include <algorithm>

#include "runtime/services/ImageLoader.h"

namespace rt::headless {
namespace {
std::string number(double v) {
    std::string s = std::to_string(v);
    // to_string writes six decimals: "12.500000" becomes "12.5", and "320.000000" becomes "320."
    // and then loses its point.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

void ScriptedWebView::deliver() {
    // Only what was queued before this call: a handler's own navigation waits a frame.
    size_t count = m_pending.size();
    // A handler may dispose the view, which empties the queue, so both are checked again before
    // each entry.
    for (size_t i = 0; i < count && !m_pending.empty() && !disposed(); ++i) {
        // Taken off the queue before reporting, because the handler may clear or extend the queue.
        Pending p = std::move(m_pending.front());
        m_pending.pop_front();
        if (p.close)
            reportClosed();
        else
            reportLocation(p.url);
    }
}

void ScriptedWebView::onLoad(const std::string& url) {
    m_log.record("web load " + addressWithoutQuery(url));
    navigate(url);
}

void ScriptedWebView::onViewport(ViewRect r) {
    m_log.record("web viewport " + number(r.x) + " " + number(r.y) + " " + number(r.width) + " " + number(r.height));
}

void ScriptedWebView::onDispose() {
    // Entries left on a disposed view would keep the factory from being idle.
    m_pending.clear();
    m_log.record("web dispose");
}

std::shared_ptr<WebView> ScriptedWebViews::create() {
    m_log.record("web create");
    auto view = std::make_shared<ScriptedWebView>(m_log);
    m_views.push_back(view);
    return view;
}

void ScriptedWebViews::pump() {
    // A copy: a handler may make a new view while an old one reports.
    auto views = m_views;
    for (auto& v : views) v->deliver();
    m_views.erase(std::remove_if(m_views.begin(), m_views.end(), [](const auto& v) { return v->disposed(); }),
                  m_views.end());
}

bool ScriptedWebViews::idle() const {
    return std::none_of(m_views.begin(), m_views.end(), [](const auto& v) { return v->hasPending(); });
}

ScriptedWebView* ScriptedWebViews::current() {
    for (auto it = m_views.rbegin(); it != m_views.rend(); ++it)
        if (!(*it)->disposed()) return it->get();
    return nullptr;
}

}  // namespace rt::headless
