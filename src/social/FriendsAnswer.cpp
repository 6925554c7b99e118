#include "social/FriendsAnswer.h"

#include <limits>
#include <nlohmann/json.hpp>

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
    if (it->is_number_unsigned()) {
        auto v = it->get<unsigned long long>();
        if (v > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return std::nullopt;
        return static_cast<long long>(v);
    }
    if (it->is_number_integer()) return it->get<long long>();
    return std::nullopt;
}

}  // namespace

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
        out.push_back({*id, textOr(item, "first_name"), textOr(item, "last_name"), textOr(item, "photo_100")});
    }
    return out;
}

std::string joinIds(const std::vector<long long>& ids) {
    std::string out;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(ids[i]);
    }
    return out;
}

}  // namespace hc
