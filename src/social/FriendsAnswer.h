#pragma once
// Reading VK's friends list out of the text area's plain text: the cut that
// leaves the object `response` held, and the friends of its `items`.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace hc {

struct FriendEntry {
    long long id = 0;
    std::string firstName;
    std::string lastName;
    std::string photo;
};

// The answer as compact JSON that the text area's HTML reading leaves as it
// is: inside its texts the characters that markup, entities or the cut could
// act on (& < > { }) stand as JSON escapes (\u0026 ...). So no name can drop
// or forge a piece of the list, and the cut finds the answer's own braces.
std::string inertJson(const nlohmann::json& answer);

// The first occurrence of piece taken out; the text as it was without one.
std::string withoutFirst(const std::string& text, const std::string& piece);
// The first occurrence of from replaced by to.
std::string replacedFirst(const std::string& text, const std::string& from, const std::string& to);

// `{"response":`, the 12 characters the cut removes.
inline constexpr const char* ResponseOpening = "{\"response\":";

// The friends of the `items` list of the JSON object in text, in order; none
// when the text is not such an object. An item that is not an object, or whose
// `id` is not a whole number, names nobody who could be invited and is left
// out; a missing name or photo is empty. Names come with their character
// entities decoded (answers can carry "&quot;" or "&#39;"): a name shows the
// characters it stands for, while the list's structure was read before.
std::optional<std::vector<FriendEntry>> reviveFriends(const std::string& text);

// The ids in decimal, joined by commas without blanks.
std::string joinIds(const std::vector<long long>& ids);

}  // namespace hc
