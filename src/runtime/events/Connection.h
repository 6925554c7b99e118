#pragma once
// One registration (a listener, a per-frame handler) as an object: it ends the
// registration when it is destroyed or disconnected, and only that one, so a
// listener added again later under the same name is never taken by an old handle.
#include <functional>
#include <memory>
#include <utility>

namespace rt {

class [[nodiscard]] Connection {
public:
    Connection() = default;
    // `token` lives exactly as long as the registration stands; `end` takes the
    // registration back and must be safe to call after the thing registered
    // with is gone (it holds no plain pointer to it).
    Connection(std::weak_ptr<void> token, std::function<void()> end)
        : m_token(std::move(token)), m_end(std::move(end)) {}
    ~Connection() { disconnect(); }

    Connection(Connection&& other) noexcept
        : m_token(std::exchange(other.m_token, {})), m_end(std::exchange(other.m_end, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            m_token = std::exchange(other.m_token, {});
            m_end = std::exchange(other.m_end, nullptr);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Ends the registration; a second call does nothing.
    void disconnect() {
        m_token.reset();
        if (auto end = std::exchange(m_end, nullptr)) end();
    }
    // True while the registration stands: false for a handle that never
    // registered anything (the name was already taken), was disconnected, or
    // whose registration ended otherwise (removed by name, its target gone).
    bool connected() const { return !m_token.expired(); }
    explicit operator bool() const { return connected(); }

private:
    std::weak_ptr<void> m_token;
    std::function<void()> m_end;
};

}  // namespace rt
