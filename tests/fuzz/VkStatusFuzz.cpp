// Feeds arbitrary status reports (code, then a newline, then the level) to the
// VK bridge, through the hub's pump and straight into onStatus, and checks the
// answer objects that reach the callbacks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/backend/headless/ScriptedExtension.h"
#include "runtime/core/CallLog.h"
#include "runtime/core/Log.h"
#include "runtime/services/DeviceInfo.h"
#include "runtime/services/ExtensionHub.h"
#include "runtime/services/ExtensionSecrets.h"
#include "vkbridge/VK.h"
#include "vkbridge/VKAnswer.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// Every answer a callback or listener gets must be an object or array that prints.
void checkAnswer(const nlohmann::json& answer, bool isError) {
    check(answer.is_object() || answer.is_array());
    if (isError) check(answer.is_object() && answer.contains("errorCode"));
    (void)answer.dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static rt::ExtensionHub hub;
    static rt::CallLog calls;
    static bool once = [] {
        rt::DeviceInfo::setManufacturer("Android");
        rt::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)once;

    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\n');
    const std::string code = cut == std::string::npos ? input : input.substr(0, cut);
    const std::string level = cut == std::string::npos ? std::string() : input.substr(cut + 1);

    hc::VK::reset();
    auto vk = rt::headless::installScriptedVk(hub, hc::VK::EXTENSION_ID, calls);
    // Debug output and a log function on, so log lines and their masking run too.
    hc::VK::init(hub, "1", [](const std::vector<nlohmann::json>& values) {
        for (const auto& v : values) (void)v.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
    }, true);
    for (int i = 0; i < 3; ++i) {
        hc::VK::api("m", nlohmann::json::object(), [](const nlohmann::json& a) { checkAnswer(a, false); },
                    [](const nlohmann::json& a) { checkAnswer(a, true); });
    }
    for (const char* type : hc::VKEvent::SENT) {
        hc::VK::addEventListener(type, "fuzz", [](rt::Event& e) {
            checkAnswer(dynamic_cast<hc::VKEvent&>(e).data, false);
        });
    }

    vk->sendStatus(code, level);
    hub.pump();
    hc::VK::onStatus(code, level);
    checkAnswer(hc::answerObject(level), false);
    checkAnswer(hc::errorAnswerObject(level, "VKFail"), true);
    (void)rt::redactSecretsInText(level);
    calls.take();
    return 0;
}
