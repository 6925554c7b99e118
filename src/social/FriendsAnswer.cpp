/*
 * Carries VK's friends answer through a text area as text and reads the friends back out of it.
 * inertJson writes the answer so that its strings hold no markup or brace characters, withoutFirst
 * and replacedFirst make one literal edit each on such text, and reviveFriends parses what is
 * left. Nothing is kept between calls, so the caller passes the text from one step to the next.
 */
#include "social/FriendsAnswer.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "runtime/scene/HtmlText.h"
#include "runtime/services/ExtensionJson.h"

namespace hc {
namespace {

std::string textOr(const nlohmann::json& item, const char* field) {
    auto it = item.find(field);
    return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<long long> wholeId(const nlohmann::json& item) {
    auto it = item.find("id");
    if (it == item.end()) return std::nullopt;
    // The unsigned case comes first because nlohmann also answers true to is_number_integer for
    // unsigned values. The range test then stops an id such as 9223372036854775808, one above the
    // largest long long, from turning negative in the cast.
    if (it->is_number_unsigned()) {
        auto v = it->get<unsigned long long>();
        if (v > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return std::nullopt;
        return static_cast<long long>(v);
    }
    if (it->is_number_integer()) return it->get<long long>();
    return std::nullopt;
}

std::string nameOf(const nlohmann::json& item, const char* field) {
    return rt::decodeEntities(textOr(item, field));
}

}  // namespace

std::string inertJson(const nlohmann::json& answer) {
    const std::string text = rt::compactJson(answer);
    std::string out;
    out.reserve(text.size());
    bool inText = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inText && c == '\\') {
            out += c;
            if (i + 1 < text.size()) out += text[++i];
            continue;
        }
        if (c == '"') inText = !inText;
        if (inText && (c == '&' || c == '<' || c == '>' || c == '{' || c == '}')) {
            static const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[(c >> 4) & 15];
            out += hex[c & 15];
            continue;
        }
        out += c;
    }
    return out;
}

std::string withoutFirst(const std::string& text, const std::string& piece) {
    size_t at = text.find(piece);
    if (at == std::string::npos) return text;
    std::string out = text;
    out.erase(at, piece.size());
    return out;
}

std::string replacedFirst(const std::string& text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at == std::string::npos) return text;
    std::string out = text;
    out.replace(at, from.size(), to);
    return out;
}

std::optional<std::vector<FriendEntry>> reviveFriends(const std::string& text) {
    // Depth-limited: the text is the answer after markup was dropped, which
    // can nest deeper than the answer itself.
    auto parsed = rt::parseJsonText(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    auto items = parsed->find("items");
    if (items == parsed->end() || !items->is_array()) return std::nullopt;
    std::vector<FriendEntry> out;
    out.reserve(items->size());
    for (const auto& item : *items) {
        if (!item.is_object()) continue;
        auto id = wholeId(item);
        if (!id) continue;
        // The names pass through entity decoding here, after parsing, so a decoded quote cannot
        // end a string. The photo address is taken undecoded.
        out.push_back({*id, nameOf(item, "first_name"), nameOf(item, "last_name"), textOr(item, "photo_100")});
    }
    return out;
}

std::string joinIds(const std::vector<long long>& ids) {
    std::string out;
    for (size_t i = 0; i < ids.size(); ++i) {
        // The comma goes before each id but the first: 5 and 7 give "5,7", and an empty list gives
        // an empty text.
        if (i) out += ',';
        out += std::to_string(ids[i]);
    }
    return out;
}

}  // namespace hc
