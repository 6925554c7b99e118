/*
 * Turns an address down at the first failed test: length over 4096, a scheme other than http or
 * https in any letter case, no host, or a blank or control byte.
 */
#include "runtime/services/BrowserAddress.h"

#include <cctype>
#include <cstring>

namespace rt {

bool isBrowserAddress(const std::string& url) {
    if (url.size() > 4096) return false;
    auto startsWith = [&](const char* scheme) {
        const size_t n = std::strlen(scheme);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    size_t hostAt = 0;
    if (startsWith("https://"))
        hostAt = 8;
    else if (startsWith("http://"))
        hostAt = 7;
    else
        return false;
    if (url[hostAt] == '/' || url[hostAt] == '?' || url[hostAt] == '#') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace rt
