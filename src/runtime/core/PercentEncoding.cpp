/*
 * Encodes byte by byte, so a multi-byte UTF-8 character becomes several escapes: C3 A9 gives
 * "%C3%A9".
 */
#include "runtime/core/PercentEncoding.h"

namespace rt {

std::string percentEncoded(std::string_view bytes, std::string_view alsoEncoded) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    // Unsigned, because a negative char would index outside the hex table once shifted.
    for (unsigned char c : bytes) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        // The extra set can only add to what is encoded; it exempts nothing.
        if (unreserved && alsoEncoded.find(char(c)) == std::string_view::npos) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace rt
