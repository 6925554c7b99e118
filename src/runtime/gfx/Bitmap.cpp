#include "runtime/gfx/Bitmap.h"

#include <algorithm>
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

using Run = AlphaSpans::Run;

// Runs as they are worked out, before they are packed into AlphaSpans::cells.
struct RunRows {
    std::vector<Run> runs;
    std::vector<uint32_t> rowStart;  // runs of row y: [rowStart[y], rowStart[y + 1])
};

// The longest opaque run of the middle row, grown up and down over the rows that are
// opaque across it: for a panel or a card, its body without the rounded corners.
void findOpaqueInterior(AlphaSpans& spans, const RunRows& rows, int w, int h) {
    if (spans.allOpaque) {
        spans.opaqueX1 = w;
        spans.opaqueY1 = h;
        return;
    }
    if (h <= 0) return;
    auto runsOf = [&](int y) {
        return std::pair(rows.runs.begin() + rows.rowStart[size_t(y)], rows.runs.begin() + rows.rowStart[size_t(y) + 1]);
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

// The spans of finished rows: their opaque body found, the runs packed behind the row starts.
std::shared_ptr<const AlphaSpans> packed(const RunRows& rows, bool allOpaque, int w, int h) {
    auto spans = std::make_shared<AlphaSpans>();
    spans->allOpaque = allOpaque;
    findOpaqueInterior(*spans, rows, w, h);
    // Row starts count from the cells' beginning, where the runs follow them.
    const uint32_t first = uint32_t(rows.rowStart.size());
    spans->cells.reserve(rows.rowStart.size() + rows.runs.size());
    for (uint32_t start : rows.rowStart) spans->cells.push_back(first + start);
    for (const Run& r : rows.runs) spans->cells.push_back(AlphaSpans::pack(r));
    return spans;
}

// The runs of pixels [x, w) of row p, appended to runs, whose row begins at rowFirst.
void scanRow(const uint8_t* p, int x, int w, std::vector<AlphaSpans::Run>& runs, size_t rowFirst, bool& allOpaque) {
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
        const bool joins = runs.size() > rowFirst && runs.back().x1 == x;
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

std::shared_ptr<const AlphaSpans> spansOf(const uint8_t* pixels, int w, int h) {
    RunRows rows;
    rows.rowStart.reserve(size_t(h) + 1);
    bool allOpaque = w > 0 && h > 0;
    for (int y = 0; y < h; ++y) {
        rows.rowStart.push_back(uint32_t(rows.runs.size()));
        scanRow(pixels + size_t(y) * size_t(w) * 4, 0, w, rows.runs, rows.runs.size(), allOpaque);
    }
    rows.rowStart.push_back(uint32_t(rows.runs.size()));
    return packed(rows, allOpaque, w, h);
}

// Adds a run to its row's runs, joined to the last one where they touch and agree.
void appendRun(std::vector<AlphaSpans::Run>& runs, size_t rowFirst, AlphaSpans::Run r) {
    if (r.x0 >= r.x1) return;
    if (runs.size() > rowFirst && runs.back().x1 == r.x0 && runs.back().kind == r.kind) runs.back().x1 = r.x1;
    else runs.push_back(r);
}

// The spans of pixels whose last spans were `old` and that have since changed only
// inside [x0, x1) x [y0, y1): the other rows' runs are kept, a changed row's runs
// kept left and right of the box, and the box scanned again. The runs may be cut
// apart where a full scan would have joined them; each still says truly what it holds.
std::shared_ptr<const AlphaSpans> respanned(const AlphaSpans& old, const uint8_t* pixels, int w, int h, int x0,
                                            int y0, int x1, int y1) {
    RunRows rows;
    std::vector<Run>& runs = rows.runs;
    rows.rowStart.reserve(size_t(h) + 1);
    runs.reserve(old.cells.size() + size_t(y1 - y0) * 2);
    bool allOpaque = w > 0 && h > 0;
    for (int y = 0; y < h; ++y) {
        const size_t first = runs.size();
        rows.rowStart.push_back(uint32_t(first));
        const uint32_t from = old.rowBegin(y), to = old.rowEnd(y);
        if (y < y0 || y >= y1) {
            for (uint32_t i = from; i < to; ++i) runs.push_back(old.run(i));
        } else {
            for (uint32_t i = from; i < to && old.run(i).x0 < x0; ++i) {
                const Run r = old.run(i);
                appendRun(runs, first, {r.x0, std::min(r.x1, x0), r.kind});
            }
            // Scanned from x0 on into a row of its own, then cut at x1 and joined on.
            std::vector<Run> middle;
            bool ignored = true;
            scanRow(pixels + size_t(y) * size_t(w) * 4, x0, x1, middle, 0, ignored);
            for (const Run& r : middle) appendRun(runs, first, r);
            for (uint32_t i = from; i < to; ++i) {
                const Run r = old.run(i);
                if (r.x1 > x1) appendRun(runs, first, {std::max(r.x0, x1), r.x1, r.kind});
            }
        }
        const size_t count = runs.size() - first;
        if (count != 1 || runs[first].kind != AlphaSpans::Opaque || runs[first].x0 != 0 || runs[first].x1 != w)
            allOpaque = false;
    }
    rows.rowStart.push_back(uint32_t(runs.size()));
    return packed(rows, allOpaque, w, h);
}
}  // namespace

uint8_t* Bitmap::rowPart(int y, int x0, int x1) {
    m_changed = true;
    if (x0 < x1) {
        if (m_partX0 >= m_partX1) {
            m_partX0 = x0;
            m_partX1 = x1;
            m_partY0 = y;
            m_partY1 = y + 1;
        } else {
            m_partX0 = std::min(m_partX0, x0);
            m_partX1 = std::max(m_partX1, x1);
            m_partY0 = std::min(m_partY0, y);
            m_partY1 = std::max(m_partY1, y + 1);
        }
    }
    return m_pixels.data() + std::size_t(y) * std::size_t(stride());
}

void Bitmap::refresh() const {
    if (!m_changed) return;
    m_changed = false;
    m_id = g_nextContentId.fetch_add(1, std::memory_order_relaxed);
    if (m_changedAll || !m_spans) {
        m_spans.reset();
        m_staleX0 = m_staleX1 = 0;
    } else if (m_partX0 < m_partX1) {
        // Only parts were written: the spans stay, stale only around those parts.
        if (m_staleX0 >= m_staleX1) {
            m_staleX0 = m_partX0;
            m_staleY0 = m_partY0;
            m_staleX1 = m_partX1;
            m_staleY1 = m_partY1;
        } else {
            m_staleX0 = std::min(m_staleX0, m_partX0);
            m_staleY0 = std::min(m_staleY0, m_partY0);
            m_staleX1 = std::max(m_staleX1, m_partX1);
            m_staleY1 = std::max(m_staleY1, m_partY1);
        }
    }
    m_changedAll = false;
    m_partX0 = m_partX1 = 0;
}

uint64_t Bitmap::contentId() const {
    refresh();
    return m_id;
}

const AlphaSpans& Bitmap::alphaSpans() const {
    refresh();
    if (!m_spans) {
        m_spans = spansOf(m_pixels.data(), m_width, m_height);
    } else if (m_staleX0 < m_staleX1) {
        m_spans = respanned(*m_spans, m_pixels.data(), m_width, m_height, std::max(0, m_staleX0), std::max(0, m_staleY0),
                            std::min(m_width, m_staleX1), std::min(m_height, m_staleY1));
    }
    m_staleX0 = m_staleX1 = 0;
    return *m_spans;
}

}  // namespace rt
