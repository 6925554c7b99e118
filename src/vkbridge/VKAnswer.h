#pragma once
// The answer object that VK callbacks and VKEvent's data receive, made from a
// status level text of any size or form.
#include <string>

#include <nlohmann/json.hpp>

namespace hc {

// The level parsed as JSON when it is an object or an array; otherwise (not
// JSON, too deeply nested, a number, text, true, false or null) an object whose
// one field `data` holds the level text.
nlohmann::json answerObject(const std::string& level);

// The answer of a failed request: always an object carrying `errorCode`. An
// array level cannot carry a field, so it is wrapped like a non-JSON level.
nlohmann::json errorAnswerObject(const std::string& level, const char* errorCode);

}  // namespace hc
