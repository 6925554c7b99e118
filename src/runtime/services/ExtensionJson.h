#pragma once
// JSON helpers for texts that come from native extensions: parsing that refuses
// nesting deep enough to exhaust the stack later, and printing that never throws.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace rt {

// Deeper texts are not parsed: printing, copying and comparing a parsed value
// recurse once per level.
inline constexpr int MaxJsonDepth = 512;

// The parsed value, or none when the text is not JSON (a NUL byte in it
// included) or nests deeper than maxDepth.
std::optional<nlohmann::json> parseJsonText(const std::string& text, int maxDepth = MaxJsonDepth);
// Compact JSON (no blanks); bad UTF-8 in texts is replaced rather than thrown on.
std::string compactJson(const nlohmann::json& value);

}  // namespace rt
