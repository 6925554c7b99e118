#pragma once
// The game's bridge to the native VK extension: sign-in, sign-out, the logged-in
// test and VK API requests, with the extension's status routed back.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/events/EventDispatcher.h"
#include "runtime/services/Extension.h"
#include "runtime/services/ExtensionContext.h"
#include "vkbridge/model/ErrorMessage.h"
#include "vkbridge/model/Scope.h"
#include "vkbridge/model/VKEvent.h"

namespace rt {
class ExtensionHub;
}

namespace hc {

class VK : public rt::EventDispatcher {
public:
    // Pieces of the status codes of API answers.
    static constexpr const char* RESPONSE = "response";
    static constexpr const char* ERROR = "Error";
    static constexpr const char* FAIL = "Failed";
    // The id under which the platform registers the native VK extension.
    static constexpr const char* EXTENSION_ID = "vk.native";

    // Gets the values of one log line (a fixed text first); secrets already masked.
    using LogFunction = std::function<void(const std::vector<nlohmann::json>& values)>;
    // Gets the answer object (see VKAnswer.h).
    using Callback = std::function<void(const nlohmann::json& answer)>;

    // The first VK object made becomes the singleton.
    VK();
    ~VK() override;

    // Throws VKError(ErrorMessage::CONTEXT_NOT_CREATED) while no context can be
    // made. "init" reaches the extension once per run; later calls only replace
    // the log function and the debug flag. The context comes from `extensions`,
    // the run's hub.
    static void init(rt::ExtensionHub& extensions, const std::string& appIdVk, LogFunction log = nullptr,
                     bool isDebug = false);
    static bool isSupported();
    // The answer comes later through one of the callbacks, at most once.
    static void api(const std::string& method, const nlohmann::json& params, Callback onResponse = nullptr,
                    Callback onError = nullptr);
    // Any number of scope names; a value that is not a text throws
    // VKError(ErrorMessage::SCOPES) and nothing is sent.
    template <class... S>
    static void login(const S&... scopes) {
        loginValues(std::vector<nlohmann::json>{nlohmann::json(scopes)...});
    }
    static void login(const std::vector<std::string>& scopes);
    static void loginValues(const std::vector<nlohmann::json>& scopes);
    static void logout();
    static bool isLoggedIn();
    static VK& getInstance();
    static bool addEventListener(const std::string& type, const std::string& name, Handler handler);
    static void removeEventListener(const std::string& type, const std::string& name);

    // A native call other than "init"; null without a context.
    static nlohmann::json callContext(const std::string& name, const rt::ExtensionArgs& args = {});
    // Routes one status report of the extension.
    static void onStatus(const std::string& code, const std::string& level);
    static void callFunction(const std::string& responseId, const nlohmann::json& answer, bool isError);

    // Forgets the context, the waiting requests, the log settings and the
    // singleton, as at the start of a run (tests, the driver's fresh game).
    // When the hub that made the context is gone, the bridge forgets the
    // context and the waiting requests by itself.
    static void reset();

private:
    static void forgetEndedRun();
    static void log(const std::vector<nlohmann::json>& values);

    static VK* _inst;
    static std::unique_ptr<VK> s_ownedInst;
    static std::shared_ptr<rt::ExtensionContext> _context;
    static std::map<std::string, Callback> mapCallback;
    static std::map<std::string, Callback> mapError;
    static LogFunction _log;
    static bool _isDebug;
};

}  // namespace hc
