#include "runtime/gfx/Bitmap.h"

#include <atomic>
#include <cstring>
#include <utility>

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
    m_changed = true;
    const uint8_t px[4] = {c.r, c.g, c.b, c.a};
    // Fill the first row pixel by pixel, then copy it down: memcpy beats a 4-byte loop.
    uint8_t* first = m_pixels.data();
    for (int x = 0; x < m_width; ++x) std::memcpy(first + size_t(x) * 4, px, 4);
    for (int y = 1; y < m_height; ++y) std::memcpy(row(y), first, size_t(stride()));
}

namespace {
std::atomic<uint64_t> g_nextContentId{1};

// Pixels shorter than this between two mixed runs join them: one blend call beats
// many tiny copies, and an opaque pixel blends to itself anyway.
constexpr int kShortestOpaqueRun = 8;

// The longest opaque run of the middle row, grown up and down over the rows that are
// opaque across it: for a panel or a card, its body without the rounded corners.
void findOpaqueInterior(AlphaSpans& spans, int w, int h) {
    if (spans.allOpaque) {
        spans.opaqueX1 = w;
        spans.opaqueY1 = h;
        return;
    }
    if (h <= 0) return;
    auto runsOf = [&](int y) {
        return std::pair(spans.runs.begin() + spans.rowStart[size_t(y)], spans.runs.begin() + spans.rowStart[size_t(y) + 1]);
    };
    const int mid = h / 2;
    int a = 0, b = 0;
    for (auto [it, end] = runsOf(mid); it != end; ++it)
        if (it->kind == AlphaSpans::Opaque && it->x1 - it->x0 > b - a) {
            a = it->x0;
            b = it->x1;
        }
    if (a >= b) return;
    auto covers = [&](int y) {
        for (auto [it, end] = runsOf(y); it != end; ++it)
            if (it->kind == AlphaSpans::Opaque && it->x0 <= a && it->x1 >= b) return true;
        return false;
    };
    int top = mid, bottom = mid + 1;
    while (top > 0 && covers(top - 1)) --top;
    while (bottom < h && covers(bottom)) ++bottom;
    spans.opaqueX0 = a;
    spans.opaqueY0 = top;
    spans.opaqueX1 = b;
    spans.opaqueY1 = bottom;
}

std::shared_ptr<const AlphaSpans> spansOf(const uint8_t* pixels, int w, int h) {
    auto spans = std::make_shared<AlphaSpans>();
    spans->rowStart.reserve(size_t(h) + 1);
    bool allOpaque = w > 0 && h > 0;
    for (int y = 0; y < h; ++y) {
        spans->rowStart.push_back(uint32_t(spans->runs.size()));
        const uint8_t* p = pixels + size_t(y) * size_t(w) * 4;
        int x = 0;
        while (x < w) {
            const uint8_t a = p[size_t(x) * 4 + 3];
            int end = x + 1;
            if (a == 0) {
                while (end < w && p[size_t(end) * 4 + 3] == 0) ++end;
                allOpaque = false;
                x = end;
                continue;
            }
            const AlphaSpans::Kind kind = a == 255 ? AlphaSpans::Opaque : AlphaSpans::Mixed;
            if (kind == AlphaSpans::Opaque)
                while (end < w && p[size_t(end) * 4 + 3] == 255) ++end;
            else
                while (end < w && p[size_t(end) * 4 + 3] != 0 && p[size_t(end) * 4 + 3] != 255) ++end;
            if (kind == AlphaSpans::Mixed) allOpaque = false;
            auto& runs = spans->runs;
            const bool joins = !runs.empty() && runs.back().x1 == x && spans->rowStart.back() < runs.size();
            if (joins && (runs.back().kind == kind || (kind == AlphaSpans::Opaque && end - x < kShortestOpaqueRun) ||
                          (runs.back().kind == AlphaSpans::Opaque && runs.back().x1 - runs.back().x0 < kShortestOpaqueRun))) {
                runs.back().x1 = end;
                if (kind == AlphaSpans::Mixed) runs.back().kind = AlphaSpans::Mixed;
            } else {
                runs.push_back({x, end, kind});
            }
            x = end;
        }
    }
    spans->rowStart.push_back(uint32_t(spans->runs.size()));
    spans->allOpaque = allOpaque;
    findOpaqueInterior(*spans, w, h);
    return spans;
}
}  // namespace

void Bitmap::refresh() const {
    if (!m_changed) return;
    m_changed = false;
    m_id = g_nextContentId.fetch_add(1, std::memory_order_relaxed);
    m_spans.reset();
}

uint64_t Bitmap::contentId() const {
    refresh();
    return m_id;
}

const AlphaSpans& Bitmap::alphaSpans() const {
    refresh();
    if (!m_spans) m_spans = spansOf(m_pixels.data(), m_width, m_height);
    return *m_spans;
}

}  // namespace rt
