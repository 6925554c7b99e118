#include "runtime/gfx/Bitmap.h"

#include <cstring>

namespace rt {

Bitmap::Bitmap(int width, int height, Color fillColor) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return;
    m_width = width;
    m_height = height;
    m_pixels.resize(size_t(width) * size_t(height) * 4);
    fill(fillColor);
}

Color Bitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color{0, 0, 0, 0};
    const uint8_t* p = row(y) + size_t(x) * 4;
    return Color{p[0], p[1], p[2], p[3]};
}

void Bitmap::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    uint8_t* p = row(y) + size_t(x) * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Bitmap::fill(Color c) {
    if (m_pixels.empty()) return;
    const uint8_t px[4] = {c.r, c.g, c.b, c.a};
    // Fill the first row pixel by pixel, then copy it down: memcpy beats a 4-byte loop.
    uint8_t* first = m_pixels.data();
    for (int x = 0; x < m_width; ++x) std::memcpy(first + size_t(x) * 4, px, 4);
    for (int y = 1; y < m_height; ++y) std::memcpy(row(y), first, size_t(stride()));
}

}  // namespace rt
