#include "runtime/net/Redaction.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "runtime/core/PercentEncoding.h"
#include "runtime/services/ExtensionSecrets.h"

namespace rt {
namespace {

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == '%';
}

// The characters of a bare JSON number, true, false or null.
bool isScalarChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '+' ||
           c == '-';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Where the JSON string that opens at text[at] == '"' ends (one past its
// closing quote), or npos when it never closes.
size_t stringEnd(std::string_view text, size_t at) {
    for (size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return std::string_view::npos;
}

size_t skipSpace(std::string_view text, size_t at) {
    while (at < text.size() && isSpace(text[at])) ++at;
    return at;
}

std::string urlEscaped(const std::string& s) { return percentEncoded(s); }

std::string jsonEscaped(const std::string& s) {
    std::string quoted = nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return quoted.substr(1, quoted.size() - 2);
}

}  // namespace

void Redactor::addSecretName(std::string name) {
    name = lowered(name);
    if (!name.empty() && std::find(m_names.begin(), m_names.end(), name) == m_names.end())
        m_names.push_back(std::move(name));
}

bool Redactor::addSecret(const std::string& value) {
    if (value.size() < MinSecretLength) return false;
    for (std::string form : {value, urlEscaped(value), jsonEscaped(value)}) {
        if (form.empty() || std::find(m_secrets.begin(), m_secrets.end(), form) != m_secrets.end()) continue;
        m_secrets.push_back(std::move(form));
    }
    // Longest first, so a secret that contains another is hidden whole.
    std::stable_sort(m_secrets.begin(), m_secrets.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return true;
}

bool Redactor::isSecretName(std::string_view name) const {
    std::string n = lowered(name);
    if (n == "code" || rt::isSecretName(n)) return true;
    return std::find(m_names.begin(), m_names.end(), n) != m_names.end();
}

std::string Redactor::redact(std::string_view line) const {
    std::string out = redactQueryValues(redactJsonFields(line));
    for (const auto& secret : m_secrets) {
        for (size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + RedactedValue.size()))
            out.replace(at, secret.size(), RedactedValue);
    }
    return out;
}

// "name": value, where the name is a secret's: a text or a number is replaced;
// an object or array is walked on, so only its named fields go. Quoted runs are read as JSON texts wherever they stand, so a
// line that is only partly JSON ("http POST url {...}") is read the same way.
std::string Redactor::redactJsonFields(std::string_view line) const {
    std::string out;
    out.reserve(line.size());
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] != '"') {
            out += line[i++];
            continue;
        }
        size_t end = stringEnd(line, i);
        if (end == std::string_view::npos) {
            out.append(line.substr(i));
            break;
        }
        out.append(line.substr(i, end - i));
        std::string_view name = line.substr(i + 1, end - i - 2);
        i = end;
        size_t colon = skipSpace(line, i);
        if (colon >= line.size() || line[colon] != ':' || !isSecretName(name)) continue;
        size_t value = skipSpace(line, colon + 1);
        size_t valueEnd = value;
        if (value < line.size() && line[value] == '"') {
            valueEnd = stringEnd(line, value);
            if (valueEnd == std::string_view::npos) valueEnd = line.size();
        } else {
            while (valueEnd < line.size() && isScalarChar(line[valueEnd])) ++valueEnd;
        }
        // An object or an array is walked on; true, false and null say nothing.
        std::string_view bare = line.substr(value, valueEnd - value);
        if (valueEnd == value || bare == "true" || bare == "false" || bare == "null") continue;
        out.append(line.substr(i, value - i));
        out += '"';
        out += RedactedValue;
        out += '"';
        i = valueEnd;
    }
    return out;
}

// name=value after '?', '&' or '#' (a fragment can carry an access_token):
// the value runs to the next separator, blank or quote.
std::string Redactor::redactQueryValues(std::string_view line) const {
    std::string out;
    out.reserve(line.size());
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        out += c;
        ++i;
        if (c != '?' && c != '&' && c != '#') continue;
        size_t nameEnd = i;
        while (nameEnd < line.size() && isNameChar(line[nameEnd])) ++nameEnd;
        if (nameEnd == i || nameEnd >= line.size() || line[nameEnd] != '=') continue;
        size_t valueEnd = nameEnd + 1;
        while (valueEnd < line.size() && std::string_view("&#\"'<> \t\r\n\\").find(line[valueEnd]) == std::string_view::npos)
            ++valueEnd;
        out.append(line.substr(i, nameEnd + 1 - i));
        if (valueEnd > nameEnd + 1 && isSecretName(line.substr(i, nameEnd - i)))
            out += RedactedValue;
        else
            out.append(line.substr(nameEnd + 1, valueEnd - nameEnd - 1));
        i = valueEnd;
    }
    return out;
}

}  // namespace rt
