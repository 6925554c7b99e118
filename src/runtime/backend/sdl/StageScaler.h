#pragma once
// The stage scaled into an SDL surface of any size and format: fitted whole with
// black bars beside it, copied in square blocks at a whole multiple of its size and
// filtered at any other, one changed rectangle at a time.
#include <SDL_rect.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/events/Event.h"
#include "runtime/gfx/Bitmap.h"
#include "runtime/gfx/Raster.h"

struct SDL_Surface;

namespace rt::sdl {

// Where a stage of stageW x stageH lies in a window: as large as fits whole,
// centred, black bars beside it. Where the fit is a whole multiple of the stage
// each stage pixel is a square block of window pixels; at any other size the
// stage is filtered.
struct StageFit {
    int x = 0, y = 0, w = 0, h = 0;  // the stage's area in the window
    int times = 0;                   // the whole multiple the stage is shown at; 0 when filtered
    int stageW = 0, stageH = 0;

    static StageFit of(int windowW, int windowH, int stageW, int stageH);
    // A point of the window as the point of the stage shown there (outside the stage
    // over the bars).
    Point toStage(double windowX, double windowY) const;
    bool operator==(const StageFit&) const = default;
};

// Where a stage pixel's channels (straight RGBA) go in a surface's 32-bit pixel.
struct PixelPacking {
    int red = 0, green = 8, blue = 16;
    uint32_t alpha = 0xff000000;  // set in every pixel: the stage is opaque
    uint32_t operator()(uint32_t rgba) const {
        return (rgba & 0xff) << red | ((rgba >> 8) & 0xff) << green | ((rgba >> 16) & 0xff) << blue | alpha;
    }
};

class StageScaler {
public:
    // Scales the given rectangles of the (opaque) stage into the surface; with
    // `everything` the whole surface, bars included, whatever the rectangles, as
    // also on the first draw and whenever the surface's size has changed. The
    // surface's rectangles it changed, to be sent to the display.
    std::vector<SDL_Rect> draw(SDL_Surface* target, const Bitmap& stage, const std::vector<ClipRect>& changed,
                               bool everything);

private:
    // The filter's taps along one side: for each window pixel the first of the two
    // stage pixels it mixes and the second one's weight, 0 to 256.
    struct Taps {
        std::vector<int> first;
        std::vector<uint32_t> weight;
        void make(int windowSide, int stageSide);
        // The window pixels [begin, end) that read any of stage pixels [from, to).
        std::pair<int, int> reading(int from, int to, int stageSide) const;
    };
    void prepare(SDL_Surface* surface, const StageFit& fit);
    // One clipped stage rectangle into the surface; the surface's rectangle it made.
    SDL_Rect drawWhole(SDL_Surface* surface, const Bitmap& stage, const ClipRect& part);
    SDL_Rect drawFiltered(SDL_Surface* surface, const Bitmap& stage, const ClipRect& part);
    // Where the next row of surface pixels is made: in the surface itself, or for a
    // surface of another format in a row of its own, then converted by finish().
    uint32_t* rowAt(SDL_Surface* surface, int x, int y);
    void finish(SDL_Surface* surface, int x, int y, int count);

    StageFit m_fit;
    bool m_drawn = false;  // something was drawn at m_fit
    Taps m_columns, m_rows;
    // A surface of four bytes a pixel with eight bits a colour is written directly;
    // any other goes through SDL's conversion.
    bool m_direct = false;
    PixelPacking m_packing;
    std::vector<uint32_t> m_row;        // one row in the stage's RGBA, for the conversion
    std::vector<uint32_t> m_across[2];  // two stage rows filtered across, for the filter down
    std::vector<uint32_t> m_down;       // a row filtered down, before it is packed
};

}  // namespace rt::sdl
