#include "minigames/MessageTimer.h"

#include "shell/MainController.h"

namespace hc {

void MessageTimer::create(MainController& mc, rt::Node& message, const std::string& handlerName) {
    // A timer of an earlier visit would still fire while the scheduler holds it.
    if (m_timer) m_timer->stop();
    m_counter = Rest;
    m_message = message.ref();
    m_timer = mc.createTimer(DelayMs, 0);
    m_timer->addListener(rt::EventType::Timer, handlerName, [this](rt::Event&) { tick(); });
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
    if (m_counter <= 0) {
        stop();
        m_counter = Rest;
    }
}

}  // namespace hc
