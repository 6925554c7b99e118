/*
 * Recognises a picture format by its leading bytes and digs out the pixel size without decoding
 * any pixels. readImageHeader picks one parser by signature; the parser checks that the bytes it
 * needs are present, finds the size fields and passes them to sized, which has the last word on
 * whether they are usable. The byte readers check no bounds themselves, so a length test must come
 * before every read.
 */
#include "runtime/gfx/ImageHeader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace rt {

namespace {

// The cast matters where char is signed: without it a byte such as 0xFF would widen to 0xFFFFFFFF
// and spoil the shifts and comparisons.
uint32_t byteAt(std::string_view s, size_t i) { return uint8_t(s[i]); }
uint32_t be16(std::string_view s, size_t i) { return byteAt(s, i) << 8 | byteAt(s, i + 1); }
uint32_t le16(std::string_view s, size_t i) { return byteAt(s, i) | byteAt(s, i + 1) << 8; }
uint32_t be32(std::string_view s, size_t i) { return be16(s, i) << 16 | be16(s, i + 2); }
uint32_t le24(std::string_view s, size_t i) { return le16(s, i) | byteAt(s, i + 2) << 16; }
uint32_t le32(std::string_view s, size_t i) { return le16(s, i) | le16(s, i + 2) << 16; }

// Takes long long so that an unsigned 32-bit field above INT32_MAX is refused here instead of
// wrapping to a negative int.
std::optional<ImageHeader> sized(const char* type, long long w, long long h) {
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return std::nullopt;
    return ImageHeader{type, int(w), int(h)};
}

std::optional<ImageHeader> png(std::string_view s) {
    // Signature, then IHDR must be the first chunk.
    if (s.size() < 24 || s.substr(12, 4) != "IHDR") return std::nullopt;
    // The IHDR data starts at 16, after 8 signature bytes, a 4-byte length and the 4-byte chunk
    // name.
    return sized("PNG", be32(s, 16), be32(s, 20));
}

// Walks the segments from just after the two-byte start marker until a frame header turns up. Each
// pass has four bytes at hand, enough for a marker and its length.
std::optional<ImageHeader> jpeg(std::string_view s) {
    size_t i = 2;
    while (i + 4 <= s.size()) {
        if (byteAt(s, i) != 0xFF) return std::nullopt;
        uint32_t marker = byteAt(s, i + 1);
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length field
            i += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end or scan before any frame
        uint32_t len = be16(s, i + 2);
        if (len < 2) return std::nullopt;
        // C4, C8 and CC lie within the frame range but are no frame headers: they mark Huffman
        // tables, a reserved code and arithmetic coding conditions.
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (i + 9 > s.size()) return std::nullopt;
            // Height is stored before width, hence the swapped offsets.
            return sized("JPG", be16(s, i + 7), be16(s, i + 5));
        }
        // The length counts its own two bytes but not the marker: a length of 16 moves on by 18.
        i += 2 + len;
    }
    return std::nullopt;
}

std::optional<ImageHeader> gif(std::string_view s) {
    if (s.size() < 13) return std::nullopt;
    const long long screenW = le16(s, 6), screenH = le16(s, 8);
    size_t i = 13;
    // A global colour table holds 3 bytes for each of 2^(n+1) entries, so n = 7 skips 768 bytes.
    if (byteAt(s, 10) & 0x80) i += 3u << ((byteAt(s, 10) & 7) + 1);
    // The first frame may be larger than the logical screen, and it is the frame
    // that gets decoded: walk to its descriptor and take the larger of the two.
    while (i < s.size()) {
        uint32_t block = byteAt(s, i);
        if (block == 0x2C) {
            if (i + 10 > s.size()) return std::nullopt;
            return sized("GIF", std::max<long long>(screenW, le16(s, i + 5)),
                         std::max<long long>(screenH, le16(s, i + 7)));
        }
        if (block != 0x21 || i + 2 >= s.size()) return std::nullopt;
        i += 2;  // introducer and label, then data sub-blocks up to an empty one
        while (i < s.size() && byteAt(s, i) != 0) i += 1 + byteAt(s, i);
        // Steps over the empty sub-block that ended the loop, on to the next block.
        ++i;
    }
    return std::nullopt;
}

std::optional<ImageHeader> bmp(std::string_view s) {
    if (s.size() < 26) return std::nullopt;
    uint32_t dib = le32(s, 14);
    // The old 12-byte header stores its sizes in 16 bits; those of 40 bytes and up use signed
    // 32-bit fields.
    if (dib == 12) return sized("BMP", le16(s, 18), le16(s, 20));
    if (dib < 40) return std::nullopt;
    // Height is negative for a top-down picture.
    return sized("BMP", int32_t(le32(s, 18)), std::llabs(int32_t(le32(s, 22))));
}

std::optional<ImageHeader> webp(std::string_view s) {
    if (s.size() < 30) return std::nullopt;
    std::string_view chunk = s.substr(12, 4);
    // This chunk stores each side less one, in 24 bits.
    if (chunk == "VP8X") return sized("WEBP", le24(s, 24) + 1LL, le24(s, 27) + 1LL);
    if (chunk == "VP8L") {
        if (byteAt(s, 20) != 0x2F) return std::nullopt;
        // Two 14-bit fields packed from the low end, width first, each holding the side less one.
        uint32_t bits = le32(s, 21);
        return sized("WEBP", (bits & 0x3FFF) + 1LL, ((bits >> 14) & 0x3FFF) + 1LL);
    }
    if (chunk == "VP8 ") {
        if (byteAt(s, 23) != 0x9D || byteAt(s, 24) != 0x01 || byteAt(s, 25) != 0x2A) return std::nullopt;
        // Only the low 14 bits are the size; the top two hold a scaling hint.
        return sized("WEBP", le16(s, 26) & 0x3FFF, le16(s, 28) & 0x3FFF);
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImageHeader> readImageHeader(std::string_view s) {
    if (s.size() >= 8 && s.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return png(s);
    if (s.size() >= 3 && byteAt(s, 0) == 0xFF && byteAt(s, 1) == 0xD8 && byteAt(s, 2) == 0xFF) return jpeg(s);
    if (s.size() >= 6 && (s.substr(0, 6) == "GIF87a" || s.substr(0, 6) == "GIF89a")) return gif(s);
    if (s.size() >= 2 && s.substr(0, 2) == "BM") return bmp(s);
    if (s.size() >= 12 && s.substr(0, 4) == "RIFF" && s.substr(8, 4) == "WEBP") return webp(s);
    return std::nullopt;
}

}  // namespace rt
