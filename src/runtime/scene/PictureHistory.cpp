#include "runtime/scene/PictureHistory.h"

namespace rt {

void PictureHistory::rewrote(uint64_t from, uint64_t to, const ClipRect& area, const ClipRect& another) {
    if (from == to) return;  // the same pixels: nothing to account for
    m_rewrites[m_next] = Rewrite{from, to, {area, another}};
    m_next = (m_next + 1) % kKept;
    if (m_count < kKept) ++m_count;
}

bool PictureHistory::changedBetween(uint64_t from, uint64_t to, std::vector<ClipRect>& out) const {
    // From the newest back: each rewrite must lead to the content the later one
    // started from, or some change in between went unrecorded.
    const size_t start = out.size();
    uint64_t reached = to;
    for (size_t k = 0; k < m_count && reached != from; ++k) {
        const Rewrite& r = m_rewrites[(m_next + kKept - 1 - k) % kKept];
        if (r.to != reached) break;
        for (const ClipRect& a : r.areas)
            if (a.x0 < a.x1 && a.y0 < a.y1) out.push_back(a);
        reached = r.from;
    }
    if (reached == from) return true;
    out.resize(start);
    return false;
}

}  // namespace rt
