#include "vkbridge/VKAnswer.h"

#include "runtime/services/ExtensionJson.h"

namespace hc {
namespace {

// Texts in a JSON value must be UTF-8, or every later dump() throws; bad bytes
// from the extension become U+FFFD. The strict dump is the exact test of what
// nlohmann accepts (overlong forms and surrogates included).
std::string asUtf8(const std::string& text) {
    nlohmann::json value(text);
    try {
        (void)value.dump();
        return text;
    } catch (const nlohmann::json::type_error&) {
        return nlohmann::json::parse(rt::compactJson(value)).get<std::string>();
    }
}

nlohmann::json wrapped(const std::string& level) { return nlohmann::json{{"data", asUtf8(level)}}; }

}  // namespace

nlohmann::json answerObject(const std::string& level) {
    auto parsed = rt::parseJsonText(level);
    if (parsed && (parsed->is_object() || parsed->is_array())) return std::move(*parsed);
    return wrapped(level);
}

nlohmann::json errorAnswerObject(const std::string& level, const char* errorCode) {
    nlohmann::json answer = answerObject(level);
    if (!answer.is_object()) answer = wrapped(level);
    answer["errorCode"] = errorCode;
    return answer;
}

}  // namespace hc
