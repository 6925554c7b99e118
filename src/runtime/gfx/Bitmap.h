#pragma once
// The pixel store of the software renderer: straight (not premultiplied) RGBA8,
// rows top to bottom, bytes R,G,B,A. Straight alpha keeps the colour of a fully
// transparent pixel (grey 128 at alpha 0 stays grey 128), which lens maps rely on.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt {

struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    static Color fromHex(uint32_t rgb, uint8_t a = 255) {
        return Color{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), a};
    }
    bool operator==(const Color&) const = default;
};

class Bitmap {
public:
    // Beyond this many pixels a side the bitmap stays empty: a size from a scene file
    // or a script must not be able to ask for gigabytes.
    static constexpr int kMaxSide = 16384;

    Bitmap() = default;
    // A negative or oversized side gives an empty (0x0) bitmap.
    Bitmap(int width, int height, Color fill = {0, 0, 0, 0});

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool empty() const { return m_width == 0 || m_height == 0; }
    uint8_t* data() { return m_pixels.data(); }
    const uint8_t* data() const { return m_pixels.data(); }
    int stride() const { return m_width * 4; }
    uint8_t* row(int y) { return m_pixels.data() + std::size_t(y) * std::size_t(stride()); }
    const uint8_t* row(int y) const { return m_pixels.data() + std::size_t(y) * std::size_t(stride()); }

    // Outside the bitmap: pixel() gives transparent black and setPixel() does nothing.
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
    void fill(Color c);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
};

}  // namespace rt
