/*
 * Masks values by the name they stand under. redactSecrets() walks a JSON value and hands its
 * strings to redactSecretsInText(), which calls back into it when a string parses as an object or
 * array and otherwise scans for name=value pairs. Both ask isSecretName(), so a name added there
 * takes effect in both forms.
 */
#include "runtime/services/ExtensionSecrets.h"

#include "runtime/services/ExtensionJson.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace rt {
namespace {

std::string lowered(const std::string& s) {
    std::string out = s;
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

// Letter case is ignored. The longer words match anywhere in a name, as in "Access_Token", while
// "key" and "sig" must be the whole name, or "monkey" and "design" would be masked too.
bool isSecretName(const std::string& name) {
    static constexpr std::array<const char*, 6> parts = {"token", "secret", "password", "passwd", "apikey", "api_key"};
    static constexpr std::array<const char*, 2> whole = {"key", "sig"};
    std::string n = lowered(name);
    for (const char* p : parts)
        if (n.find(p) != std::string::npos) return true;
    for (const char* w : whole)
        if (n == w) return true;
    return false;
}

nlohmann::json redactSecrets(const nlohmann::json& value) {
    if (value.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            out[it.key()] = isSecretName(it.key()) ? nlohmann::json(RedactedText) : redactSecrets(it.value());
        return out;
    }
    if (value.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& item : value) out.push_back(redactSecrets(item));
        return out;
    }
    // A text may itself carry JSON or a query string with a credential in it.
    if (value.is_string()) return redactSecretsInText(value.get<std::string>());
    return value;
}

std::string redactSecretsInText(const std::string& text) {
    auto parsed = parseJsonText(text);
    // A bare number or quoted string is valid JSON as well, but goes on to the plain scan and so
    // keeps its own form.
    if (parsed && (parsed->is_object() || parsed->is_array())) return compactJson(redactSecrets(*parsed));
    // Query-string or "name=value" forms: mask each value whose name is secret.
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t eq = text.find('=', i);
        if (eq == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        // The name is the run of letters, digits, '_' and '-' before the '=', reaching back no
        // further than i. For "a=1&api_key=xyz" the second pass starts at '&', finds api_key and
        // writes "&api_key=***".
        size_t nameStart = eq;
        while (nameStart > i && (std::isalnum(static_cast<unsigned char>(text[nameStart - 1])) ||
                                 text[nameStart - 1] == '_' || text[nameStart - 1] == '-'))
            --nameStart;
        out.append(text, i, eq + 1 - i);
        size_t valueEnd = text.find_first_of("&; \t\r\n,", eq + 1);
        if (valueEnd == std::string::npos) valueEnd = text.size();
        // An empty value stays empty, so the log still shows that nothing was given.
        if (isSecretName(text.substr(nameStart, eq - nameStart)) && valueEnd > eq + 1)
            out += RedactedText;
        else
            out.append(text, eq + 1, valueEnd - eq - 1);
        // The separator is left for the next pass to copy. valueEnd is at least eq + 1, so the
        // scan moves on each time.
        i = valueEnd;
    }
    return out;
}

}  // namespace rt
