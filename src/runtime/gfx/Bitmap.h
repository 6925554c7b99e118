#pragma once
// The pixel store of the software renderer: straight (not premultiplied) RGBA8,
// rows top to bottom, bytes R,G,B,A. Straight alpha keeps the colour of a fully
// transparent pixel (grey 128 at alpha 0 stays grey 128), which lens maps rely on.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace rt {

struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    static Color fromHex(uint32_t rgb, uint8_t a = 255) {
        return Color{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), a};
    }
    bool operator==(const Color&) const = default;
};

// Where a picture's pixels are opaque, clear or neither, one row at a time: runs of
// [x0, x1) that are not wholly clear, in order. Worked out once per content, so a
// blit copies opaque runs, skips clear ones and blends only the rest. Four bytes a run
// in one block: a frame after a pause reads all this from memory, not from a cache.
struct AlphaSpans {
    enum Kind : uint8_t { Opaque, Mixed };
    struct Run {
        int x0, x1;
        Kind kind;
    };
    // Row y's runs are run(i) for i in [rowBegin(y), rowEnd(y)).
    uint32_t rowBegin(int y) const { return cells[std::size_t(y)]; }
    uint32_t rowEnd(int y) const { return cells[std::size_t(y) + 1]; }
    Run run(uint32_t i) const {
        const uint32_t c = cells[i];
        return Run{int(c & kSideMask), int((c >> 15) & kSideMask), (c >> 30) != 0 ? Opaque : Mixed};
    }
    static uint32_t pack(const Run& r) {
        return uint32_t(r.x0) | uint32_t(r.x1) << 15 | (r.kind == Opaque ? 1u << 30 : 0u);
    }
    // The rows' first runs (height + 1 of them, the last one past the end), then the
    // runs, each x0 | x1 << 15 | opaque << 30 (a side is at most Bitmap::kMaxSide).
    std::vector<uint32_t> cells;
    static constexpr uint32_t kSideMask = 0x7FFF;

    bool allOpaque = false;
    // A rectangle of the picture, [x0, x1) x [y0, y1), that is wholly opaque (empty
    // when x0 >= x1): what the picture hides of what lies beneath it.
    int opaqueX0 = 0, opaqueY0 = 0, opaqueX1 = 0, opaqueY1 = 0;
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
    // Writable access counts as a change of the pixels (see contentId).
    uint8_t* data() {
        m_changed = m_changedAll = true;
        return m_pixels.data();
    }
    const uint8_t* data() const { return m_pixels.data(); }
    int stride() const { return m_width * 4; }
    uint8_t* row(int y) {
        m_changed = m_changedAll = true;
        return m_pixels.data() + std::size_t(y) * std::size_t(stride());
    }
    // Writable access to pixels [x0, x1) of row y alone, for a writer that rewrites a
    // small part of a large picture again and again: a change like row(), but the
    // alpha spans are then worked out again only over the parts so written.
    uint8_t* rowPart(int y, int x0, int x1);
    const uint8_t* row(int y) const { return m_pixels.data() + std::size_t(y) * std::size_t(stride()); }

    // Outside the bitmap: pixel() gives transparent black and setPixel() does nothing.
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
    void fill(Color c);

    // A number that names these pixels: it stays the same while nothing writes to
    // them (a copy keeps it) and is new after any writable access. Frames compare it
    // to know that a picture they drew is unchanged.
    uint64_t contentId() const;
    // The opaque and mixed runs of the pixels as they are now; computed on first use
    // after a change and shared by copies.
    const AlphaSpans& alphaSpans() const;

private:
    void refresh() const;

    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
    mutable bool m_changed = true;
    // Whether a change since the last refresh may lie anywhere; if not, the box
    // around the parts written. The spans are stale inside m_stale* (x0 >= x1: nowhere).
    mutable bool m_changedAll = true;
    mutable int m_partX0 = 0, m_partY0 = 0, m_partX1 = 0, m_partY1 = 0;
    mutable int m_staleX0 = 0, m_staleY0 = 0, m_staleX1 = 0, m_staleY1 = 0;
    mutable uint64_t m_id = 0;
    mutable std::shared_ptr<const AlphaSpans> m_spans;
};

}  // namespace rt
