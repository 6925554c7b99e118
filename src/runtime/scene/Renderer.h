#pragma once
// Draws a tree of visual objects into a bitmap in software: the stage for the
// display and screenshots, or one object for a snapshot (the loupe).
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/gfx/Bitmap.h"
#include "runtime/gfx/Matrix.h"
#include "runtime/scene/Node.h"

namespace rt {

class Renderer {
public:
    explicit Renderer(std::filesystem::path artDir);
    // Draws node and its children placed by `base` (not the node's own parents).
    void draw(Node& node, Bitmap& target, const Matrix& base, double alpha = 1.0);
    // Draws the node as the display shows it now, into target's pixels.
    void drawAsShown(Node& node, Bitmap& target);
    // Loads every picture a tree uses, so the first frame of a screen does not stall.
    void preload(Node& node);

private:
    struct Cached {
        NodeRef node;  // entries of objects that died are dropped
        std::vector<double> signature;
        Bitmap picture;
        int x = 0, y = 0;
    };
    std::shared_ptr<Bitmap> art(const std::string& path, int w, int h);
    void drawContent(Node& node, Bitmap& target, const Matrix& m, double a);
    void drawCached(Node& node, Bitmap& target, const Matrix& m, double a);

    std::map<const Node*, Cached> m_cached;

    std::filesystem::path m_artDir;
    std::map<std::tuple<std::string, int, int>, std::shared_ptr<Bitmap>> m_art;
};

}  // namespace rt
