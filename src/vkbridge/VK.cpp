#include "vkbridge/VK.h"

#include <array>
#include <exception>
#include <utility>

#include "runtime/core/Log.h"
#include "runtime/services/DeviceInfo.h"
#include "runtime/services/ExtensionHub.h"
#include "runtime/services/ExtensionJson.h"
#include "runtime/services/ExtensionSecrets.h"
#include "vkbridge/VKAnswer.h"

namespace hc {

VK* VK::_inst = nullptr;
std::unique_ptr<VK> VK::s_ownedInst;
std::shared_ptr<rt::ExtensionContext> VK::_context;
std::map<std::string, VK::Callback> VK::mapCallback;
std::map<std::string, VK::Callback> VK::mapError;
VK::LogFunction VK::_log;
bool VK::_isDebug = false;

namespace {

constexpr const char* NativeCallText = "Call Native Method";
constexpr const char* NoContextText = "Error Call Method No Context Available";
constexpr const char* StatusListener = "VK.onStatus";
// A debug line shows this much of each value; the log function gets it whole.
constexpr size_t DebugValueLimit = 2000;

// The error forms of an API answer: the piece after RESPONSE and the errorCode.
struct ErrorForm {
    const char* piece;
    const char* errorCode;
};
constexpr std::array<ErrorForm, 2> ErrorForms = {{{VK::ERROR, "VKError"}, {VK::FAIL, "VKFail"}}};

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

std::string debugText(const nlohmann::json& value) {
    std::string text = value.is_string() ? value.get<std::string>() : rt::compactJson(value);
    if (text.size() > DebugValueLimit) text = text.substr(0, DebugValueLimit) + "...";
    return text;
}

std::string requestIdText(const nlohmann::json& answer) {
    if (answer.is_null()) return {};
    if (answer.is_string()) return answer.get<std::string>();
    return rt::compactJson(answer);
}

bool answerIsTrue(const nlohmann::json& answer) {
    if (answer.is_boolean()) return answer.get<bool>();
    if (answer.is_number()) return answer.get<double>() != 0;
    if (answer.is_string()) return answer.get<std::string>() == "true";
    return false;
}

}  // namespace

VK::VK() {
    if (!_inst) _inst = this;
}

VK::~VK() {
    if (_inst == this) _inst = nullptr;
}

void VK::init(rt::ExtensionHub& extensions, const std::string& appIdVk, LogFunction logFunction, bool isDebug) {
    _log = std::move(logFunction);
    _isDebug = isDebug;
    log({"manufacturer: ", rt::DeviceInfo::manufacturer()});
    forgetEndedRun();
    if (_context) return;
    _context = extensions.createContext(EXTENSION_ID, "");
    if (!_context) throw VKError(ErrorMessage::CONTEXT_NOT_CREATED);
    if (isSupported()) {
        _context->addListener(rt::EventType::Status, StatusListener, [](rt::Event& event) {
            if (auto* status = dynamic_cast<rt::StatusEvent*>(&event)) onStatus(status->code, status->level);
        });
        // Straight to the extension, without callContext's log line.
        _context->call("init", {appIdVk, isDebug});
    }
}

bool VK::isSupported() {
    forgetEndedRun();
    if (!_context) return false;
    const std::string maker = rt::DeviceInfo::manufacturer();
    return maker.find("Android") != std::string::npos || maker.find("iOS") != std::string::npos;
}

void VK::api(const std::string& method, const nlohmann::json& params, Callback onResponse, Callback onError) {
    nlohmann::json answer = callContext("apiCall", {method, rt::compactJson(params)});
    const std::string requestId = requestIdText(answer);
    log({"Get requestId:", requestId});
    if (requestId.empty()) return;
    // An id like that would be read as the error form of another id, so its
    // answer could never find these callbacks.
    for (const auto& form : ErrorForms) {
        if (startsWith(requestId, form.piece)) {
            rt::logLine("VK: request id " + debugText(requestId) + " cannot be answered; callbacks dropped");
            return;
        }
    }
    mapCallback[requestId] = std::move(onResponse);
    mapError[requestId] = std::move(onError);
}

void VK::login(const std::vector<std::string>& scopes) {
    loginValues(std::vector<nlohmann::json>(scopes.begin(), scopes.end()));
}

void VK::loginValues(const std::vector<nlohmann::json>& scopes) {
    for (const auto& scope : scopes)
        if (!scope.is_string()) throw VKError(ErrorMessage::SCOPES);
    // A JSON array of the names; with none it holds one empty text, as the
    // extension has always been sent. Each name is escaped, so a quote in one
    // cannot change the array.
    std::string text = "[";
    if (scopes.empty()) text += "\"\"";
    for (size_t i = 0; i < scopes.size(); ++i) {
        if (i) text += ",";
        text += rt::compactJson(scopes[i]);
    }
    text += "]";
    callContext("login", {text});
}

void VK::logout() { callContext("logout"); }

bool VK::isLoggedIn() { return answerIsTrue(callContext("isLoggedIn")); }

VK& VK::getInstance() {
    if (!_inst) {
        s_ownedInst = std::make_unique<VK>();
        _inst = s_ownedInst.get();
    }
    return *_inst;
}

bool VK::addEventListener(const std::string& type, const std::string& name, Handler handler) {
    return getInstance().addListener(type, name, std::move(handler));
}

void VK::removeEventListener(const std::string& type, const std::string& name) {
    getInstance().removeListener(type, name);
}

nlohmann::json VK::callContext(const std::string& name, const rt::ExtensionArgs& args) {
    forgetEndedRun();
    if (!_context) {
        log({NoContextText, name});
        return nullptr;
    }
    nlohmann::json call = nlohmann::json::array({name});
    for (const auto& arg : args) call.push_back(arg);
    log({NativeCallText, call});
    return _context->call(name, args);
}

void VK::onStatus(const std::string& code, const std::string& level) {
    log({"Status Event", nlohmann::json{{"code", code}, {"level", level}}});
    if (startsWith(code, RESPONSE)) {
        const std::string rest = code.substr(std::string(RESPONSE).size());
        for (const auto& form : ErrorForms) {
            if (startsWith(rest, form.piece)) {
                callFunction(rest.substr(std::string(form.piece).size()), errorAnswerObject(level, form.errorCode),
                             true);
                return;
            }
        }
        callFunction(rest, answerObject(level), false);
        return;
    }
    for (const char* type : VKEvent::SENT) {
        if (code == type) {
            VKEvent event(code, answerObject(level));
            try {
                getInstance().dispatch(event);
            } catch (const std::exception& e) {
                rt::logLine(std::string("VK: listener of ") + type + " failed: " + e.what());
            }
            return;
        }
    }
    if (code == VKEvent::LOG) log({VKEvent::LOG, answerObject(level)});
}

void VK::callFunction(const std::string& responseId, const nlohmann::json& answer, bool isError) {
    auto take = [&](std::map<std::string, Callback>& map) {
        Callback callback;
        auto it = map.find(responseId);
        if (it != map.end()) {
            callback = std::move(it->second);
            map.erase(it);
        }
        return callback;
    };
    Callback onResponse = take(mapCallback);
    Callback onError = take(mapError);
    Callback& chosen = isError ? onError : onResponse;
    if (!chosen) return;
    // The answer comes from outside: a callback that trips over its form must
    // not take the frame loop down with it.
    try {
        chosen(answer);
    } catch (const std::exception& e) {
        rt::logLine("VK: callback of request " + debugText(responseId) + " failed: " + e.what());
    }
}

void VK::reset() {
    if (_context) _context->removeListener(rt::EventType::Status, StatusListener);
    _context.reset();
    mapCallback.clear();
    mapError.clear();
    _log = nullptr;
    _isDebug = false;
    if (_inst == s_ownedInst.get()) _inst = nullptr;
    s_ownedInst.reset();
}

void VK::forgetEndedRun() {
    if (!_context || _context->isAttached()) return;
    // The hub of that run is gone (a headless game ended and a new one began):
    // its extension can answer nothing more, and the waiting callbacks belong
    // to objects of the old game.
    _context->removeListener(rt::EventType::Status, StatusListener);
    _context.reset();
    mapCallback.clear();
    mapError.clear();
}

void VK::log(const std::vector<nlohmann::json>& values) {
    if (!_isDebug && !_log) return;
    // Log lines leave the game: no token or key may ride along in them.
    std::vector<nlohmann::json> safe;
    safe.reserve(values.size());
    for (const auto& value : values) safe.push_back(rt::redactSecrets(value));
    if (_isDebug) {
        std::string line;
        for (size_t i = 0; i < safe.size(); ++i) {
            if (i) line += ",";
            line += debugText(safe[i]);
        }
        rt::logLine(line);
    }
    if (!_log) return;
    try {
        _log(safe);
    } catch (const std::exception& e) {
        rt::logLine(std::string("Error Call External Log,") + e.what());
    } catch (...) {
        rt::logLine("Error Call External Log,unknown error");
    }
}

}  // namespace hc
