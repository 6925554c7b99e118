#pragma once
// The fixed messages of the errors that the VK bridge raises, and their type.
#include <stdexcept>

namespace hc {

struct ErrorMessage {
    static constexpr const char* SCOPES = "Error, scopes must be type of String.";
    static constexpr const char* CONTEXT_NOT_CREATED = "Context Not Created";
};

// What VK::init and VK::login throw; what() is one of ErrorMessage's texts.
class VKError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace hc
