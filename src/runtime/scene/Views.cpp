#include "runtime/scene/Views.h"

namespace rt {

void BitmapView::setBitmap(std::shared_ptr<Bitmap> b) {
    m_bitmap = std::move(b);
    if (m_bitmap) setBaseSize(m_bitmap->width(), m_bitmap->height());
    markChanged();
}

const Bitmap* BitmapView::drawn() {
    if (!m_bitmap) return nullptr;
    if (!m_filter || !m_filter->map) return m_bitmap.get();
    // Kept from frame to frame: only the lens area is redone, and not at all when
    // neither the picture nor the filter moved.
    const uint64_t before = m_filtered.contentId();
    const DisplacementMapFilter::Rewritten wrote = m_filter->applyKept(*m_bitmap, m_filtered, m_kept);
    // Rewritten all over, no earlier content is accounted for; in part, the frames
    // that drew it before need to draw again only those parts.
    if (wrote.kind == DisplacementMapFilter::Rewritten::Whole) {
        m_history.forget();
    } else if (wrote.kind == DisplacementMapFilter::Rewritten::Areas) {
        m_history.rewrote(before, m_filtered.contentId(), wrote.before, wrote.now);
    }
    return &m_filtered;
}

void ImageView::setSource(const std::string& url) {
    m_source = url;
    if (m_picture) markChanged();
    m_picture.reset();
    int generation = ++m_generation;
    ImageSource* src = m_loader;
    if (!src || url.empty()) return;
    NodeRef self = ref();
    src->load(url, [self, generation](std::shared_ptr<Bitmap> pic) {
        auto* view = static_cast<ImageView*>(self.get());
        // A later source replaced this one, or the view is gone with its screen.
        if (!view || view->m_generation != generation) return;
        view->m_picture = std::move(pic);
        view->markChanged();
    });
}

}  // namespace rt
