#pragma once
// The VK sign-in events that the bridge sends from its singleton; `data` is the
// answer object made from the extension's level text.
#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "runtime/events/Event.h"

namespace hc {

class VKEvent : public rt::Event {
public:
    static constexpr const char* AUTH_SUCCESSFUL = "AUTH_SUCCESSFUL";
    // The extension's code is "FAILED"; "AUTH_FAILED" is not a code it sends.
    static constexpr const char* AUTH_FAILED = "FAILED";
    static constexpr const char* TOKEN_INVALID = "TOKEN_INVALID";
    // Goes to the bridge's log, never out as an event.
    static constexpr const char* LOG = "LOG";

    // The status codes that the bridge passes on as events of the same type.
    static constexpr std::array<const char*, 3> SENT = {AUTH_SUCCESSFUL, AUTH_FAILED, TOKEN_INVALID};

    explicit VKEvent(std::string type, nlohmann::json data = "") : rt::Event(std::move(type)), data(std::move(data)) {}

    nlohmann::json data;
};

}  // namespace hc
