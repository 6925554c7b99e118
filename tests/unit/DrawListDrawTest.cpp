/*
 * Draws the same list of fills and pictures in two ways, through rt::drawList and one operation at
 * a time, and demands equal pixels. Each row of the table builds a list, with or without an opaque
 * background under it. Every drawing starts from an identical target with partly see-through
 * pixels, so a wrong guess about what lies beneath changes the result. The comparison is made for
 * the whole target and then for several clip rectangles, where the rows above the clip must also
 * stay untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "runtime/gfx/Raster.h"
#include "runtime/scene/DrawList.h"

using rt::Bitmap;
using rt::ClipRect;
using rt::Color;
using rt::DrawList;
using rt::DrawOp;
using rt::Matrix;

namespace {

// Every kind of alpha a picture has, in runs of every length: opaque, clear, partial.
Bitmap mixedPicture(int w, int h, int seed) {
    Bitmap b(w, h);
    // Each row has runs of 1 + (y + seed) % 5 pixels, and y * 3 shifts where the pattern starts.
    // With seed 1, row 0 has runs of two: x 0 and 1 take entry 1 (255), x 2 and 3 entry 2 (0), x 4
    // and 5 entry 3 (128). The values 1 and 254 catch code that treats nearly clear as clear or
    // nearly opaque as opaque.
    const uint8_t alphas[] = {255, 255, 0, 128, 255, 40, 0, 0, 200, 1, 254};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, Color{uint8_t(x * 37 + y + seed), uint8_t(y * 53 + seed), uint8_t(x * y * 7),
                                   alphas[size_t((x / (1 + (y + seed) % 5) + y * 3 + seed) % 11)]});
    return b;
}

// What a target held before: a mix of opaque and see-through pixels, so a drawing that
// wrongly took it for opaque (or ignored it) shows.
Bitmap oldTarget(int w, int h) {
    // Alpha is 70 where x + y divides by 3 and 255 elsewhere. The result depends only on the size,
    // so separate calls give equal starting targets.
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, Color{uint8_t(x * 11), uint8_t(90 + y), uint8_t(200 - x), uint8_t((x + y) % 3 ? 255 : 70)});
    return b;
}

// The list drawn the plain way: every operation whole, in order, nothing left out.
void drawEveryOperation(const DrawList& list, Bitmap& target) {
    for (const DrawOp& op : list) {
        if (op.kind == DrawOp::Fill) rt::fillRect(target, op.w, op.h, op.m, op.color, op.alpha);
        else rt::drawBitmap(target, *op.picture, op.m, op.alpha);
    }
}

// The right and bottom edges are not part of the rectangle. An empty rectangle compares nothing
// and passes, as happens above a clip that starts at row 0.
bool samePixels(const Bitmap& x, const Bitmap& y, const ClipRect& r) {
    for (int py = r.y0; py < r.y1; ++py)
        for (int px = r.x0; px < r.x1; ++px)
            if (!(x.pixel(px, py) == y.pixel(px, py))) return false;
    return true;
}

struct Pictures {
    Bitmap wide = mixedPicture(61, 23, 1);
    Bitmap small = mixedPicture(7, 5, 2);
    Bitmap opaque = Bitmap(30, 14, Color{10, 200, 30, 255});
};

// build appends its operations after the background, and later operations are drawn over earlier
// ones.
struct ListCase {
    const char* name;
    bool background;  // an opaque fill over the whole target at the bottom
    std::function<void(const Pictures&, DrawList&)> build;
};
// GoogleTest finds this by name to print a parameter; without it a failure would show the raw
// bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

const ListCase kLists[] = {
    {"PicturesAtEveryOpacity", true,
     [](const Pictures& p, DrawList& l) {
         l.push_back(DrawOp::blit(p.wide, Matrix::translate(3, 4), 1.0));
         l.push_back(DrawOp::blit(p.wide, Matrix::translate(10, 12), 0.5));
         l.push_back(DrawOp::blit(p.small, Matrix::translate(40, 2), 0.02));
         // This one hangs over the left and bottom edges of the 70 by 40 target. Its pixels are
         // opaque, but at 0.7 it must not count as hiding what is below.
         l.push_back(DrawOp::blit(p.opaque, Matrix::translate(-5, 30), 0.7));
     }},
    {"FillsWithEdgesOffTheGrid", true,
     [](const Pictures&, DrawList& l) {
         // Covers x 2.5 to 23 and y 3.75 to 13, so the left and top edges cut through pixels while
         // the right and bottom ones fall on the grid.
         l.push_back(DrawOp::fill(20.5, 9.25, Matrix::translate(2.5, 3.75), Color{250, 10, 10, 255}, 1.0));
         l.push_back(DrawOp::fill(33, 17, Matrix::translate(8, 6), Color{10, 10, 250, 120}, 0.8));
         l.push_back(DrawOp::fill(12, 12, Matrix::translate(50, 20) * Matrix::rotateDegrees(30), Color{0, 0, 0, 255}, 1.0));
     }},
    {"PartlyHiddenByAnOpaquePicture", true,
     [](const Pictures& p, DrawList& l) {
         l.push_back(DrawOp::blit(p.wide, Matrix::translate(0, 0), 1.0));
         l.push_back(DrawOp::fill(40, 20, Matrix::translate(5, 5), Color{90, 90, 0, 200}, 1.0));
         // Covers x 12 to 41 and y 8 to 21, inside the fill below it, so a border of that fill
         // must survive. The small picture comes later and must not be dropped as hidden.
         l.push_back(DrawOp::blit(p.opaque, Matrix::translate(12, 8), 1.0));
         l.push_back(DrawOp::blit(p.small, Matrix::translate(14, 10), 1.0));
     }},
    {"TurnedAndScaledPictures", true,
     [](const Pictures& p, DrawList& l) {
         l.push_back(DrawOp::blit(p.wide, Matrix::translate(30, 5) * Matrix::rotateDegrees(20), 1.0));
         l.push_back(DrawOp::blit(p.small, Matrix::translate(4.5, 20.25) * Matrix::scale(2.5, 1.5), 0.6));
     }},
    {"NothingOpaqueUnderneath", false,
     [](const Pictures& p, DrawList& l) {
         l.push_back(DrawOp::blit(p.wide, Matrix::translate(3, 4), 1.0));
         l.push_back(DrawOp::blit(p.small, Matrix::translate(20, 9), 0.5));
         // With no background, even the last fill blends onto target pixels of alpha 70, so the
         // alpha of the result matters as well as its colour.
         l.push_back(DrawOp::fill(25, 7, Matrix::translate(1, 30), Color{200, 100, 0, 90}, 1.0));
     }},
};

class DrawListDrawing : public ::testing::TestWithParam<ListCase> {};

// Leaving out what is hidden and blending on what is known opaque changes no pixel
// that counts: the result is the plain drawing's, whole or clipped.
TEST_P(DrawListDrawing, SameAsDrawingEveryOperation) {
    const ListCase& c = GetParam();
    const Pictures pictures;
    const int w = 70, h = 40;
    DrawList list;
    if (c.background) list.push_back(DrawOp::fill(w, h, Matrix{}, Color{30, 60, 90, 255}, 1.0));
    c.build(pictures, list);

    Bitmap want = oldTarget(w, h);
    drawEveryOperation(list, want);
    Bitmap whole = oldTarget(w, h);
    rt::drawList(list, whole);
    EXPECT_TRUE(samePixels(whole, want, ClipRect{0, 0, w, h})) << "whole";

    // A block inside the target, a single row, and a strip that reaches the top, right and bottom
    // edges.
    for (const ClipRect clip : {ClipRect{9, 7, 31, 22}, ClipRect{0, 13, 70, 14}, ClipRect{45, 0, 70, 40}}) {
        Bitmap clipped = oldTarget(w, h);
        // The clipped drawing is held against the whole plain one, but only inside the clip, since
        // outside it the two are meant to differ.
        rt::drawList(list, clipped, &clip);
        EXPECT_TRUE(samePixels(clipped, want, clip)) << "clip " << clip.x0 << "," << clip.y0;
        EXPECT_TRUE(samePixels(clipped, oldTarget(w, h), ClipRect{0, 0, w, clip.y0})) << "above the clip";
    }
}

// The row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, DrawListDrawing, ::testing::ValuesIn(kLists),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
