#pragma once
// A native extension as the platform provides it: named calls that answer at
// once, and status reports (code, level) that the hub delivers later.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rt {

// Arguments and answers of native calls; a null value is "no answer".
using ExtensionValue = nlohmann::json;
using ExtensionArgs = std::vector<ExtensionValue>;

class Extension {
public:
    using StatusSink = std::function<void(const std::string& code, const std::string& level)>;

    virtual ~Extension() = default;

    // Answers at once; never calls back into the caller from here.
    virtual ExtensionValue call(const std::string& name, const ExtensionArgs& args) = 0;

    // Set by the context that the extension serves; status sent with no sink
    // (no context yet, or the context is gone) is dropped.
    void setStatusSink(StatusSink sink) { m_sink = std::move(sink); }

protected:
    void emitStatus(const std::string& code, const std::string& level) {
        if (m_sink) m_sink(code, level);
    }

private:
    StatusSink m_sink;
};

}  // namespace rt
