#pragma once
// Keeps credentials out of the web client's log and call lines by structure:
// the value of a named query parameter ("?key=...") or of a named JSON field
// ("sessionId": "...") is hidden, and nothing else in the line is touched.
#include <string>
#include <string_view>
#include <vector>

namespace rt {

inline constexpr std::string_view RedactedValue = "<redacted>";

class Redactor {
public:
    // A query parameter or JSON field, besides the credential names every
    // redactor knows (key, sig, code, anything with token, secret or password),
    // whose value is hidden. Names compare without regard to case.
    void addSecretName(std::string name);
    // A value hidden wherever it stands, also in its URL- and JSON-escaped
    // forms. A value shorter than MinSecretLength is refused: it would blank
    // ordinary words of unrelated lines; its name still hides it.
    static constexpr size_t MinSecretLength = 8;
    bool addSecret(const std::string& value);

    bool isSecretName(std::string_view name) const;
    std::string redact(std::string_view line) const;

private:
    std::string redactJsonFields(std::string_view line) const;
    std::string redactQueryValues(std::string_view line) const;

    std::vector<std::string> m_names;    // lower case
    std::vector<std::string> m_secrets;  // longest first
};

}  // namespace rt
