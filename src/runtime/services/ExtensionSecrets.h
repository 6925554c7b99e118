#pragma once
// Keeps secrets out of log lines: values under names such as access_token,
// secret or api_key are masked, in JSON values and in JSON texts alike.
#include <nlohmann/json.hpp>

#include <string>

namespace rt {

inline constexpr const char* RedactedText = "***";

// True for a field name that holds a credential.
bool isSecretName(const std::string& name);
// A copy with every secret field's value masked, at any depth; texts inside
// are masked as redactSecretsInText does.
nlohmann::json redactSecrets(const nlohmann::json& value);
// A text that parses as a JSON object or array comes back as compact JSON with
// its secrets masked; any other text has "name=value" credentials masked.
std::string redactSecretsInText(const std::string& text);

}  // namespace rt
