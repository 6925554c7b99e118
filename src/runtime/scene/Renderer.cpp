#include "runtime/scene/Renderer.h"

#include <algorithm>
#include <cmath>

#include "runtime/gfx/ImageIO.h"
#include "runtime/gfx/Raster.h"
#include "runtime/scene/TextNode.h"
#include "runtime/scene/Views.h"

namespace rt {

Renderer::Renderer(std::filesystem::path artDir) : m_artDir(std::move(artDir)) {}

std::shared_ptr<Bitmap> Renderer::art(const std::string& path, int w, int h) {
    auto key = std::make_tuple(path, w, h);
    auto it = m_art.find(key);
    if (it != m_art.end()) return it->second;
    std::shared_ptr<Bitmap> bmp;
    auto file = m_artDir / path;
    if (file.extension() == ".svg") bmp = loadSvgFile(file.string(), w, h);
    else bmp = loadImageFile(file.string());
    // A picture that fails to load is remembered as missing, so it logs once.
    m_art.emplace(key, bmp);
    return bmp;
}

namespace {
int px(double v) { return std::max(1, static_cast<int>(std::lround(v))); }

void drawScaled(Bitmap& target, const Bitmap& pic, const Matrix& m, double x0, double y0, double w, double h,
                double alpha) {
    if (pic.width() <= 0 || pic.height() <= 0) return;
    double sx = w > 0 ? w / pic.width() : 1.0;
    double sy = h > 0 ? h / pic.height() : 1.0;
    drawBitmap(target, pic, m * Matrix::translate(x0, y0) * Matrix::scale(sx, sy), alpha);
}
}  // namespace

void Renderer::draw(Node& node, Bitmap& target, const Matrix& base, double alpha) {
    if (!node.shownOnFrame()) return;
    double a = alpha * std::min(1.0, std::max(0.0, node.alpha()));
    if (a <= 0.0) return;
    const Matrix m = base * node.localMatrix();
    const double x0 = -node.pivotX(), y0 = -node.pivotY();
    const double w = node.baseWidth(), h = node.baseHeight();

    if (node.hasFill() && w > 0 && h > 0) fillRect(target, w, h, m * Matrix::translate(x0, y0), node.fill(), a);
    if (const std::string* path = node.artForFrame(); path && w > 0 && h > 0) {
        if (auto pic = art(*path, px(w), px(h))) drawScaled(target, *pic, m, x0, y0, w, h, a);
    }
    switch (node.kind()) {
        case NodeKind::Text:
        case NodeKind::TextArea: {
            auto& t = static_cast<TextNode&>(node);
            if (t.background() && w > 0 && h > 0)
                fillRect(target, w, h, m * Matrix::translate(x0, y0), t.backgroundColor(), a);
            if (auto pic = t.rendered()) {
                double dx = x0;
                // Without wrapping the text keeps its own width; align it in the box.
                if (!t.wrap() && w > pic->width()) {
                    if (t.style().align == TextAlign::Center) dx += (w - pic->width()) / 2;
                    else if (t.style().align == TextAlign::Right) dx += w - pic->width();
                }
                drawBitmap(target, *pic, m * Matrix::translate(dx, y0), a);
            }
            break;
        }
        case NodeKind::Bitmap:
            if (const Bitmap* pic = static_cast<BitmapView&>(node).drawn())
                drawBitmap(target, *pic, m * Matrix::translate(x0, y0), a);
            break;
        case NodeKind::Image:
            if (const auto& pic = static_cast<ImageView&>(node).picture()) drawScaled(target, *pic, m, x0, y0, w, h, a);
            break;
        case NodeKind::Clip:
            break;
    }
    for (size_t i = 0; i < node.children().size(); ++i) draw(*node.children()[i], target, m, a);
}

void Renderer::drawAsShown(Node& node, Bitmap& target) {
    Matrix parents;
    if (node.parent()) parents = node.parent()->worldMatrix();
    draw(node, target, parents);
}

void Renderer::preload(Node& node) {
    if (const std::string* path = node.artForFrame(); path && node.baseWidth() > 0 && node.baseHeight() > 0) {
        for (const auto& p : node.art()) art(p, px(node.baseWidth()), px(node.baseHeight()));
    }
    for (const auto& c : node.children()) preload(*c);
}

}  // namespace rt
