#pragma once
// How a picture that is rewritten in place came to look as it does now: for each
// of its last few rewrites, the content before and after (see Bitmap::contentId)
// and the rectangles of the picture it wrote. A frame that drew an earlier content
// then needs to draw again only those rectangles, not the whole picture.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/gfx/Raster.h"

namespace rt {

class PictureHistory {
public:
    // A rewrite from content `from` to content `to` that wrote nothing outside
    // `areas` (an empty rectangle stands for none).
    void rewrote(uint64_t from, uint64_t to, const ClipRect& area, const ClipRect& another);
    // The picture was rewritten all over: no earlier content is accounted for.
    void forget() { m_count = 0; }
    // Adds to `out` the picture's rectangles that may differ between content `from`
    // and content `to`, every rewrite between them included. False, adding nothing,
    // when the account does not reach back from `to` to `from`.
    bool changedBetween(uint64_t from, uint64_t to, std::vector<ClipRect>& out) const;

private:
    struct Rewrite {
        uint64_t from = 0, to = 0;
        ClipRect areas[2]{};
    };
    // The rewrites between two frames are one or two; a longer account than this
    // is dropped and the whole picture counts as changed.
    static constexpr size_t kKept = 8;
    std::array<Rewrite, kKept> m_rewrites;  // a ring, the newest at m_next - 1
    size_t m_next = 0, m_count = 0;
};

}  // namespace rt
