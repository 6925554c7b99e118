/*
 * Drives a message's opacity from a countdown on a timer.
 */
#include "minigames/MessageTimer.h"

namespace hc {

void MessageTimer::create(rt::Scope& visit, rt::Scheduler& scheduler, rt::Node& message,
                          const std::string& handlerName) {
    m_counter = Rest;
    m_message = message.ref();
    m_timer = visit.timer(scheduler, DelayMs, 0, handlerName, [this] { tick(); });
}

void MessageTimer::start() {
    if (m_timer) m_timer->start();
}

void MessageTimer::stop() {
    if (m_timer) m_timer->stop();
}

void MessageTimer::tick() {
    m_counter -= Step;
    if (rt::Node* message = m_message.get()) message->setAlpha(m_counter);
    // From 100 by 5, the twentieth tick writes opacity 0 before this test; the reset touches only
    // the counter, so the message stays gone.
    if (m_counter <= 0) {
        stop();
        m_counter = Rest;
    }
}

}  // namespace hc
