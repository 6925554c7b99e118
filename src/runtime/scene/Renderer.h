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
#include "runtime/scene/ArtLoader.h"
#include "runtime/scene/DrawList.h"
#include "runtime/scene/Node.h"

namespace rt {

class Renderer {
public:
    explicit Renderer(std::filesystem::path artDir);
    // Draws node and its children placed by `base` (not the node's own parents).
    void draw(Node& node, Bitmap& target, const Matrix& base, double alpha = 1.0);
    // The whole tree over a background, into target.
    void drawAll(Node& root, Bitmap& target, Color background);
    // The same kept up to date in `retained`: only the rectangles where this frame
    // looks different from the last one drawn into it are drawn again, and returned
    // (none when nothing changed). Another bitmap, size or background draws it all.
    std::vector<ClipRect> drawChanges(Node& root, Bitmap& retained, Color background);
    // The operations that draw the tree over the background into target now, bottom
    // first, as drawAll draws them (the benchmarks replay them).
    DrawList stageList(Node& root, const Bitmap& target, Color background);
    // Has every picture a tree uses rasterised on a worker thread, so the first
    // frame of a screen seldom waits for its art and the start waits for none.
    // Trees given first are done first.
    void preload(Node& node);

private:
    struct Cached {
        NodeRef node;  // entries of objects that died are dropped
        std::vector<double> placement;  // where on the target, how opaque, the target's size
        uint64_t stamp = 0;             // the group's tree stamp when drawn
        Bitmap picture;
        int x = 0, y = 0;
    };
    std::shared_ptr<Bitmap> art(const std::string& path, int w, int h);
    void collect(Node& node, DrawList& out, const Matrix& base, double alpha = 1.0);
    void collectContent(Node& node, DrawList& out, const Matrix& m, double a);
    void collectCached(Node& node, DrawList& out, const Matrix& m, double a);

    std::map<const Node*, Cached> m_cached;
    // A cached group is drawn within a picture of the stage's size.
    int m_groupWidth = 960, m_groupHeight = 540;

    // What the retained bitmap shows: the operations last drawn into it. Their
    // pictures may be gone since; only their content ids are compared.
    DrawList m_retained;
    const Bitmap* m_retainedTarget = nullptr;
    int m_retainedWidth = 0, m_retainedHeight = 0;
    Color m_retainedBackground;

    void collectArt(Node& node, std::vector<ArtLoader::Key>& keys);

    std::map<ArtLoader::Key, std::shared_ptr<Bitmap>> m_art;
    ArtLoader m_loader;  // last: its worker stops before the rest goes
};

}  // namespace rt
