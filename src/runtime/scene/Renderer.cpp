/*
 * Flattens a tree of nodes into a list of drawing operations, back to front, and draws that list.
 * For a node that shows, collect works out matrix and opacity; then collectContent adds its
 * content and its children, or collectCached puts one stored picture in place of the whole group.
 * drawAll draws the entire list, while drawChanges compares it with the list of its previous call
 * and redraws only the areas that differ. The group size must be set before collect runs, as draw
 * and stageList do, because collectCached sizes its buffer by it.
 */
#include "runtime/scene/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "runtime/gfx/ImageIO.h"
#include "runtime/gfx/Raster.h"
#include "runtime/scene/TextNode.h"
#include "runtime/scene/Views.h"

namespace rt {

Renderer::Renderer(std::filesystem::path artDir) : m_loader(std::move(artDir)) {}

std::shared_ptr<Bitmap> Renderer::art(const std::string& path, int w, int h) {
    // The size is part of the key, so one path shown at two sizes has two entries.
    auto key = std::make_tuple(path, w, h);
    auto it = m_art.find(key);
    if (it != m_art.end()) return it->second;
    std::shared_ptr<Bitmap> bmp = m_loader.take(key);
    if (!bmp) bmp = m_loader.load(key);
    // A picture that fails to load is remembered as missing, so it logs once.
    m_art.emplace(key, bmp);
    return bmp;
}

namespace {
// Never below 1, so a box 0.3 wide still asks for a picture one pixel wide.
int px(double v) { return std::max(1, static_cast<int>(std::lround(v))); }

// A picture placed by an axis-aligned matrix that keeps its size within half a pixel
// lands on whole pixels: the same to the eye, sharper (text above all), and a copy
// instead of a resampling.
Matrix snapped(const Matrix& m, const Bitmap& pic) {
    // Rotated, skewed or mirrored pictures keep their matrix. The negated tests also send NaN this
    // way.
    if (m.b != 0 || m.c != 0 || !(m.a > 0) || !(m.d > 0)) return m;
    // A picture 200 wide at scale 1.002 is off by 0.4 pixels and is snapped; at 1.003 it is off by
    // 0.6 and is resampled.
    if (std::fabs((m.a - 1) * pic.width()) >= 0.5 || std::fabs((m.d - 1) * pic.height()) >= 0.5) return m;
    if (!(std::fabs(m.tx) < 1e8 && std::fabs(m.ty) < 1e8)) return m;
    // floor(v + 0.5) rounds halves upwards on both sides of zero, so -0.5 gives 0 and 0.5 gives 1,
    // and neighbours one pixel apart stay one pixel apart.
    return Matrix::translate(std::floor(m.tx + 0.5), std::floor(m.ty + 0.5));
}

// Sets every pixel of r to c, as Bitmap::fill does for the whole.
void fillArea(Bitmap& target, const ClipRect& r, Color c) {
    // Overwrites all four channels without blending; the area must lie within the target.
    const uint8_t px[4] = {c.r, c.g, c.b, c.a};
    for (int y = r.y0; y < r.y1; ++y) {
        uint8_t* d = target.row(y) + size_t(r.x0) * 4;
        for (int x = r.x0; x < r.x1; ++x, d += 4) std::memcpy(d, px, 4);
    }
}

void addPicture(DrawList& out, const Bitmap& pic, const Matrix& m, double alpha) {
    if (pic.empty()) return;
    out.push_back(DrawOp::blit(pic, snapped(m, pic), alpha));
}

void addScaled(DrawList& out, const Bitmap& pic, const Matrix& m, double x0, double y0, double w, double h,
               double alpha) {
    if (pic.width() <= 0 || pic.height() <= 0) return;
    // Fits the picture's own pixels to the box: 200 pixels in a box 100 wide give 0.5. The scale
    // acts before the move, so x0 and y0 stay in the node's units.
    double sx = w > 0 ? w / pic.width() : 1.0;
    double sy = h > 0 ? h / pic.height() : 1.0;
    addPicture(out, pic, m * Matrix::translate(x0, y0) * Matrix::scale(sx, sy), alpha);
}
}  // namespace

// The target is not cleared here, so the node is drawn over what it already holds.
void Renderer::draw(Node& node, Bitmap& target, const Matrix& base, double alpha) {
    m_groupWidth = target.width();
    m_groupHeight = target.height();
    DrawList list;
    collect(node, list, base, alpha);
    drawList(list, target);
}

void Renderer::collect(Node& node, DrawList& out, const Matrix& base, double alpha) {
    if (!node.shownOnFrame()) return;
    // Opacity multiplies down the tree: 0.5 under 0.4 gives 0.2. At zero the whole subtree is left
    // out, as it is for a node not shown.
    double a = alpha * std::min(1.0, std::max(0.0, node.alpha()));
    if (a <= 0.0) return;
    const Matrix m = base * node.localMatrix();
    if (node.cacheAsBitmap()) collectCached(node, out, m, a);
    else collectContent(node, out, m, a);
}

// The order of the pushes is the order of the layers: fill, frame picture, the content of the
// kind, then the children on top.
void Renderer::collectContent(Node& node, DrawList& out, const Matrix& m, double a) {
    const double x0 = -node.pivotX(), y0 = -node.pivotY();
    const double w = node.baseWidth(), h = node.baseHeight();

    if (node.hasFill() && w > 0 && h > 0) out.push_back(DrawOp::fill(w, h, m * Matrix::translate(x0, y0), node.fill(), a));
    if (const std::string* path = node.artForFrame(); path && w > 0 && h > 0) {
        // Asked for at the rounded base size, not the size on screen, so moving or scaling a node
        // reuses the same picture.
        if (auto pic = art(*path, px(w), px(h))) addScaled(out, *pic, m, x0, y0, w, h, a);
    }
    switch (node.kind()) {
        case NodeKind::Text:
        case NodeKind::TextArea: {
            auto& t = static_cast<TextNode&>(node);
            if (t.background() && w > 0 && h > 0)
                out.push_back(DrawOp::fill(w, h, m * Matrix::translate(x0, y0), t.backgroundColor(), a));
            if (auto pic = t.rendered()) {
                double dx = x0;
                // Without wrapping the text keeps its own width; align it in the box.
                if (!t.wrap() && w > pic->width()) {
                    // Text 120 wide in a box of 200 moves right by 40 when centred and by 80 when
                    // aligned right.
                    if (t.style().align == TextAlign::Center) dx += (w - pic->width()) / 2;
                    else if (t.style().align == TextAlign::Right) dx += w - pic->width();
                }
                addPicture(out, *pic, m * Matrix::translate(dx, y0), a);
            }
            break;
        }
        case NodeKind::Bitmap: {
            auto& view = static_cast<BitmapView&>(node);
            const size_t count = out.size();
            if (const Bitmap* pic = view.drawn()) addPicture(out, *pic, m * Matrix::translate(x0, y0), a);
            // addPicture adds nothing for an empty picture; without the size test the history
            // would land on an earlier operation.
            if (out.size() > count) out.back().history = view.drawnHistory();
            break;
        }
        case NodeKind::Image:
            if (const auto& pic = static_cast<ImageView&>(node).picture()) addScaled(out, *pic, m, x0, y0, w, h, a);
            break;
        case NodeKind::Clip:
            break;
    }
    for (size_t i = 0; i < node.children().size(); ++i) collect(*node.children()[i], out, m, a);
}

void Renderer::collectCached(Node& node, DrawList& out, const Matrix& m, double a) {
    // The picture holds while it lands in the same place and nothing in the group
    // was marked since it was drawn (see the change mark in Node.h).
    std::vector<double> placement{m.a, m.b, m.c, m.d, m.tx, m.ty, a, double(m_groupWidth), double(m_groupHeight)};
    for (auto it = m_cached.begin(); it != m_cached.end();) it = it->second.node ? std::next(it) : m_cached.erase(it);
    Cached& cache = m_cached[&node];
    if (!cache.node || cache.placement != placement || node.treeChangedSince(cache.stamp)) {
        Bitmap full(m_groupWidth, m_groupHeight);
        DrawList content;
        collectContent(node, content, m, a);
        drawList(content, full);
        // Keep only the part that was drawn, so reusing it costs that area alone.
        int x0 = full.width(), y0 = full.height(), x1 = -1, y1 = -1;
        // Finds the bounds of all pixels whose alpha is not zero. If there are none, x1 stays -1
        // and the stored picture stays empty.
        for (int y = 0; y < full.height(); ++y) {
            const uint8_t* row = full.data() + size_t(y) * full.width() * 4;
            for (int x = 0; x < full.width(); ++x)
                if (row[x * 4 + 3]) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        }
        cache.node = node.ref();
        cache.placement = std::move(placement);
        // Later marks in the group carry a larger number, so this one value tells whether the
        // picture is out of date.
        cache.stamp = node.treeStamp();
        cache.picture = Bitmap();
        if (x1 >= x0) {
            cache.picture = Bitmap(x1 - x0 + 1, y1 - y0 + 1);
            // Both bounds are inclusive, hence the + 1: columns 10 to 14 make a picture 5 wide.
            // Rows are copied one by one because the two bitmaps differ in width.
            for (int y = y0; y <= y1; ++y)
                std::copy_n(full.data() + (size_t(y) * full.width() + x0) * 4, size_t(x1 - x0 + 1) * 4,
                            cache.picture.data() + size_t(y - y0) * cache.picture.width() * 4);
            cache.x = x0;
            cache.y = y0;
        }
    }
    // Matrix and opacity are already in the stored pixels, so it is placed by its offset alone at
    // full opacity; applying a again would fade the group twice.
    if (cache.picture.width() > 0) out.push_back(DrawOp::blit(cache.picture, Matrix::translate(cache.x, cache.y), 1.0));
}

DrawList Renderer::stageList(Node& root, const Bitmap& target, Color background) {
    m_groupWidth = target.width();
    m_groupHeight = target.height();
    DrawList list;
    // The background is the list's first operation, so a picture that covers the
    // stage hides it too.
    list.push_back(DrawOp::fill(target.width(), target.height(), Matrix(), Color{background.r, background.g, background.b, 255}, 1.0));
    collect(root, list, Matrix());
    return list;
}

void Renderer::drawAll(Node& root, Bitmap& target, Color background) {
    if (background.a != 255) target.fill(background);
    drawList(stageList(root, target, background), target);
}

// The bitmap must still hold what the previous call left in it, since pixels outside the returned
// rectangles are not touched. A different bitmap, size or background makes the whole area count as
// changed.
std::vector<ClipRect> Renderer::drawChanges(Node& root, Bitmap& retained, Color background) {
    const ClipRect whole{0, 0, retained.width(), retained.height()};
    DrawList list = stageList(root, retained, background);
    std::vector<ClipRect> changed;
    if (m_retainedTarget != &retained || m_retainedWidth != retained.width() || m_retainedHeight != retained.height() ||
        m_retainedBackground != background) {
        changed.push_back(whole);
    } else {
        changed = changedAreas(m_retained, list, whole);
    }
    for (const ClipRect& r : changed) {
        if (background.a != 255) fillArea(retained, r, background);
        // The full list is drawn within each rectangle, so unchanged objects above and below a
        // changed one come back in the right order.
        drawList(list, retained, &r);
    }
    // Moved only after the loop, which still draws from it; the next call compares against this
    // list. drawAll does not update this record.
    m_retained = std::move(list);
    m_retainedTarget = &retained;
    m_retainedWidth = retained.width();
    m_retainedHeight = retained.height();
    m_retainedBackground = background;
    return changed;
}

void Renderer::preload(Node& node) {
    std::vector<ArtLoader::Key> keys;
    collectArt(node, keys);
    m_loader.prepare(keys);
}

// Takes the pictures of all frames, and of hidden nodes too, so that they are ready before they
// are shown. The key must be rounded just as collectContent does it, or art() would not find the
// prepared picture.
void Renderer::collectArt(Node& node, std::vector<ArtLoader::Key>& keys) {
    if (node.baseWidth() > 0 && node.baseHeight() > 0)
        for (const auto& p : node.art()) {
            auto key = std::make_tuple(p, px(node.baseWidth()), px(node.baseHeight()));
            // Pictures known to be missing are in m_art as well, so they are not asked for again.
            if (!m_art.count(key)) keys.push_back(std::move(key));
        }
    for (const auto& c : node.children()) collectArt(*c, keys);
}

}  // namespace rt
