#pragma once
// Reads the format and the pixel size of a picture from its first bytes, before any
// decoder runs, so a small download that claims a huge picture is refused unread.
#include <optional>
#include <string_view>

namespace rt {

struct ImageHeader {
    const char* type;  // the decoder's name for the format: "PNG", "JPG", "GIF", "BMP", "WEBP"
    int width;
    int height;
};

// Nothing for an unknown format or a header that is cut short or makes no sense.
std::optional<ImageHeader> readImageHeader(std::string_view bytes);

}  // namespace rt
