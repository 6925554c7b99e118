#include "runtime/scene/HtmlText.h"

namespace rt {

std::string htmlToPlain(const std::string& html) {
    std::string out;
    bool inTag = false;
    for (char c : html) {
        if (c == '<') inTag = true;
        else if (c == '>' && inTag) inTag = false;
        else if (!inTag) out += c;
    }
    return out;
}

}  // namespace rt
