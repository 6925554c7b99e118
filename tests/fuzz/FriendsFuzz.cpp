// Feeds arbitrary status levels through the friends list's road: the answer
// object, its JSON text in the text area, the cut, and the friends read back.
// None may crash; the text area's reading changes nothing, and every friend
// read back is whole and its id prints.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/scene/HtmlText.h"
#include "runtime/services/ExtensionJson.h"
#include "social/FriendsAnswer.h"
#include "vkbridge/VKAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string level(reinterpret_cast<const char*>(data), size);
    for (bool isError : {false, true}) {
        nlohmann::json answer = isError ? hc::errorAnswerObject(level, "VKError") : hc::answerObject(level);
        const std::string inert = hc::inertJson(answer);
        std::string plain = rt::htmlToPlain(inert);
        // The text area's reading must leave the answer exactly as it was.
        if (plain != inert) std::abort();
        plain = hc::withoutFirst(plain, hc::ResponseOpening);
        plain = hc::replacedFirst(plain, "}}", "}");
        auto friends = hc::reviveFriends(plain);
        if (!friends) continue;
        std::vector<long long> ids;
        for (const auto& f : *friends) ids.push_back(f.id);
        std::string joined = hc::joinIds(ids);
        if (!ids.empty() && joined.empty()) std::abort();
    }
    return 0;
}
