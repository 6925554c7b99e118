/*
 * Checks the length and leading hash, then gathers the hex digits into one integer that is split
 * into colour and alpha.
 */
#include "runtime/gfx/ColorText.h"

#include <cstdint>

namespace rt {

std::optional<Color> colorFromText(std::string_view s) {
    // Length is tested first, so empty text never reaches s[0].
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    uint32_t v = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        const char ch = s[i];
        const int d = ch >= '0' && ch <= '9'   ? ch - '0'
                      : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                      : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                               : -1;
        if (d < 0) return std::nullopt;
        v = v * 16 + uint32_t(d);
    }
    if (s.size() == 7) return Color::fromHex(v);
    // "#11223380" fills all 32 bits: colour 0x112233, alpha 0x80.
    return Color::fromHex(v >> 8, uint8_t(v & 0xFF));
}

}  // namespace rt
