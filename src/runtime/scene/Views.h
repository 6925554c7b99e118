#pragma once
// Objects that show pictures made at run time: a bitmap view (with optional
// filters) and an image view that loads a picture from an address.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/gfx/Bitmap.h"
#include "runtime/gfx/DisplacementMapFilter.h"
#include "runtime/scene/Node.h"
#include "runtime/scene/PictureHistory.h"

namespace rt {

class BitmapView : public Node {
public:
    explicit BitmapView(std::string name = {}) : Node(std::move(name), NodeKindKey(NodeKind::Bitmap)) {}
    // Setting the same bitmap again says its pixels changed (it marks the view);
    // so does markChanged().
    void setBitmap(std::shared_ptr<Bitmap> b);
    const std::shared_ptr<Bitmap>& bitmap() const { return m_bitmap; }
    // One filter at most; setting it again makes the new settings take effect.
    // It always marks the view: the filter's map may have been drawn into.
    void setFilter(std::optional<DisplacementMapFilter> f) {
        m_filter = std::move(f);
        markChanged();
    }
    const std::optional<DisplacementMapFilter>& filter() const { return m_filter; }
    bool hasOwnContent() const override { return m_bitmap != nullptr; }
    // The picture as drawn: the bitmap with its filter applied.
    const Bitmap* drawn();
    // How the filtered picture that drawn() gives came to its present content, so a
    // frame redraws only the part of it that changed (nullptr without a filter).
    const PictureHistory* drawnHistory() const { return m_filter && m_filter->map ? &m_history : nullptr; }

private:
    std::shared_ptr<Bitmap> m_bitmap;
    std::optional<DisplacementMapFilter> m_filter;
    Bitmap m_filtered;
    DisplacementMapFilter::Kept m_kept;
    PictureHistory m_history;  // of m_filtered, which nothing else writes
};

// Loads pictures for image views; the platform provides it (over HTTP).
class ImageSource {
public:
    virtual ~ImageSource() = default;
    // Calls done once, later, with the picture or nullptr on any failure.
    virtual void load(const std::string& url, std::function<void(std::shared_ptr<Bitmap>)> done) = 0;
};

class ImageView : public Node {
public:
    // Pictures come from `source`, which must outlive the view's loads; without
    // one the view shows nothing.
    explicit ImageView(std::string name, ImageSource* source = nullptr)
        : Node(std::move(name), NodeKindKey(NodeKind::Image)), m_loader(source) {}
    // Starts loading; shows nothing until the picture arrives, and nothing on failure.
    void setSource(const std::string& url);
    const std::string& source() const { return m_source; }
    const std::shared_ptr<Bitmap>& picture() const { return m_picture; }
    bool hasOwnContent() const override { return true; }

private:
    ImageSource* m_loader;
    std::string m_source;
    std::shared_ptr<Bitmap> m_picture;
    int m_generation = 0;
};

}  // namespace rt
