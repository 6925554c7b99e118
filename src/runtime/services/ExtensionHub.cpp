/*
 * Makes contexts from registered factories and carries the extensions' status reports to them. A
 * report goes from the extension's sink into the shared queue, and pump() later dispatches it to
 * its context as a StatusEvent. Sinks and contexts hold the queue weakly, so the hub's end both
 * drops later reports and detaches the contexts.
 */
#include "runtime/services/ExtensionHub.h"

#include <deque>
#include <exception>

#include "runtime/core/Log.h"

namespace rt {

struct ExtensionHub::Queue {
    struct Report {
        std::weak_ptr<ExtensionContext> context;
        std::string code;
        std::string level;
    };
    std::deque<Report> reports;
};

ExtensionHub::ExtensionHub() : m_queue(std::make_shared<Queue>()) {}
ExtensionHub::~ExtensionHub() = default;

void ExtensionHub::registerExtension(const std::string& id, Factory factory) {
    m_factories[id] = std::move(factory);
}

// Contexts already made keep their extension; only later createContext() calls are affected.
void ExtensionHub::unregisterExtension(const std::string& id) { m_factories.erase(id); }

std::shared_ptr<ExtensionContext> ExtensionHub::createContext(const std::string& id, const std::string& contextType) {
    auto it = m_factories.find(id);
    if (it == m_factories.end() || !it->second) return nullptr;
    std::shared_ptr<Extension> extension;
    try {
        extension = it->second();
    } catch (const std::exception& e) {
        logLine("extension " + id + ": could not start: " + e.what());
        return nullptr;
    }
    if (!extension) return nullptr;
    // The queue doubles as the hub's lifetime token: isAttached() turns false when it is freed.
    auto context = std::make_shared<ExtensionContext>(id, contextType, extension, std::weak_ptr<void>(m_queue));
    std::weak_ptr<Queue> queue = m_queue;
    std::weak_ptr<ExtensionContext> weakContext = context;
    // The context owns the extension, which keeps this sink, so a strong pointer to the context
    // here would close a cycle and free neither. Reports sent from inside the factory come before
    // the sink and are dropped.
    extension->setStatusSink([queue, weakContext](const std::string& code, const std::string& level) {
        if (auto q = queue.lock()) q->reports.push_back({weakContext, code, level});
    });
    return context;
}

bool ExtensionHub::idle() const { return m_queue->reports.empty(); }

void ExtensionHub::pump() {
    // Only what was queued before this pump: a handler's own reports come next frame.
    std::deque<Queue::Report> batch;
    batch.swap(m_queue->reports);
    for (auto& report : batch) {
        // The locked pointer also keeps the context alive through its dispatch, should a handler
        // drop the game's last hold on it.
        auto context = report.context.lock();
        if (!context) continue;
        StatusEvent event(std::move(report.code), std::move(report.level));
        // One faulty handler must not cost the later reports of this frame.
        try {
            context->dispatch(event);
        } catch (const std::exception& e) {
            logLine("extension " + context->extensionId() + ": status handler failed: " + e.what());
        } catch (...) {
            logLine("extension " + context->extensionId() + ": status handler failed");
        }
    }
}

}  // namespace rt
