// The stage scaled into a window's pixels: where it lies and how points map back
// to it, that each stage pixel shows at a whole multiple and a flat colour stays
// flat when filtered, and above all that a window drawn from changed rectangles
// is byte for byte the window drawn whole from the same stage, for every surface
// format and for window sizes at, between and below whole multiples.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runtime/backend/sdl/StageScaler.h"

namespace {

using rt::ClipRect;
using rt::sdl::StageFit;
using rt::sdl::StageScaler;

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface makeSurface(int w, int h, uint32_t format) {
    return Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format), SDL_FreeSurface);
}

// A stage whose every pixel differs from its neighbours, so a pixel drawn from
// the wrong place shows.
rt::Bitmap patternStage(int w, int h, uint8_t seed) {
    rt::Bitmap stage(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            stage.setPixel(x, y,
                           rt::Color{uint8_t(x * 7 + y + seed), uint8_t(y * 5 + x * 3), uint8_t((x ^ y) + seed), 255});
    return stage;
}

rt::Color colourAt(const SDL_Surface* s, int x, int y) {
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    uint32_t value = 0;
    std::memcpy(&value, p, s->format->BytesPerPixel);
    rt::Color c;
    SDL_GetRGB(value, s->format, &c.r, &c.g, &c.b);
    return c;
}

bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
    const size_t rowBytes = size_t(a->w) * a->format->BytesPerPixel;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch,
                        static_cast<const uint8_t*>(b->pixels) + y * b->pitch, rowBytes) != 0)
            return false;
    return true;
}

bool inside(const std::vector<SDL_Rect>& rects, int x, int y) {
    for (const SDL_Rect& r : rects)
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    return false;
}

}  // namespace

TEST(StageFit, FitsTheStageWholeCentredAndMapsPointsBack) {
    struct Case {
        int windowW, windowH;
        StageFit expected;
    };
    for (const Case& c : {
             Case{960, 540, {0, 0, 960, 540, 1, 960, 540}},
             Case{1920, 1080, {0, 0, 1920, 1080, 2, 960, 540}},
             Case{1920, 1200, {0, 60, 1920, 1080, 2, 960, 540}},  // whole multiple, bars above and below
             Case{2000, 1080, {40, 0, 1920, 1080, 2, 960, 540}},  // whole multiple, bars beside
             Case{3840, 2160, {0, 0, 3840, 2160, 4, 960, 540}},
             Case{1280, 720, {0, 0, 1280, 720, 0, 960, 540}},  // filtered
             Case{1024, 768, {0, 96, 1024, 576, 0, 960, 540}},
             Case{1600, 720, {160, 0, 1280, 720, 0, 960, 540}},
             Case{800, 600, {0, 75, 800, 450, 0, 960, 540}},  // smaller than the stage
             Case{0, 0, {0, 0, 0, 0, 0, 960, 540}},
         }) {
        SCOPED_TRACE(std::to_string(c.windowW) + "x" + std::to_string(c.windowH));
        const StageFit fit = StageFit::of(c.windowW, c.windowH, 960, 540);
        EXPECT_EQ(fit.x, c.expected.x);
        EXPECT_EQ(fit.y, c.expected.y);
        EXPECT_EQ(fit.w, c.expected.w);
        EXPECT_EQ(fit.h, c.expected.h);
        EXPECT_EQ(fit.times, c.expected.times);
        if (fit.w == 0) continue;
        // The stage area's corners are the stage's corners; its middle is the stage's.
        const rt::Point topLeft = fit.toStage(fit.x, fit.y);
        const rt::Point bottomRight = fit.toStage(fit.x + fit.w, fit.y + fit.h);
        const rt::Point middle = fit.toStage(c.windowW / 2.0, c.windowH / 2.0);
        EXPECT_DOUBLE_EQ(topLeft.x, 0);
        EXPECT_DOUBLE_EQ(topLeft.y, 0);
        EXPECT_DOUBLE_EQ(bottomRight.x, 960);
        EXPECT_DOUBLE_EQ(bottomRight.y, 540);
        EXPECT_NEAR(middle.x, 480, 0.5);
        EXPECT_NEAR(middle.y, 270, 0.5);
    }
}

TEST(StageScaler, EachStagePixelIsABlockAtAWholeMultipleAndBarsAreBlack) {
    const rt::Bitmap stage = patternStage(960, 540, 3);
    for (uint32_t format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB565}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        Surface surface = makeSurface(1920, 1200, format);
        ASSERT_TRUE(surface);
        SDL_FillRect(surface.get(), nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
        StageScaler scaler;
        scaler.draw(surface.get(), stage, {}, true);
        // 565 keeps the top five or six bits of each channel.
        const int slack = SDL_BITSPERPIXEL(format) == 16 ? 8 : 0;
        for (auto [sx, sy] : {std::pair{0, 0}, std::pair{959, 539}, std::pair{317, 201}, std::pair{480, 0}})
            for (auto [dx, dy] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
                const rt::Color want = stage.pixel(sx, sy);
                const rt::Color got = colourAt(surface.get(), sx * 2 + dx, 60 + sy * 2 + dy);
                EXPECT_NEAR(got.r, want.r, slack) << sx << "," << sy;
                EXPECT_NEAR(got.g, want.g, slack) << sx << "," << sy;
                EXPECT_NEAR(got.b, want.b, slack) << sx << "," << sy;
            }
        for (auto [x, y] : {std::pair{0, 0}, std::pair{1919, 59}, std::pair{5, 1140}, std::pair{1919, 1199}})
            EXPECT_EQ(colourAt(surface.get(), x, y), (rt::Color{0, 0, 0, 255})) << x << "," << y;
    }
}

TEST(StageScaler, AFlatStageStaysFlatWhenFiltered) {
    const rt::Bitmap stage(960, 540, rt::Color{200, 100, 50, 255});
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1366, 768}, std::pair{1024, 768}, std::pair{700, 400}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Surface surface = makeSurface(w, h, SDL_PIXELFORMAT_RGB888);
        StageScaler scaler;
        scaler.draw(surface.get(), stage, {}, true);
        const StageFit fit = StageFit::of(w, h, 960, 540);
        // Every edge of the stage area too: the filter reads no pixel beyond the stage.
        for (int y = fit.y; y < fit.y + fit.h; y += std::max(1, fit.h / 37))
            for (int x : {fit.x, fit.x + 1, fit.x + fit.w / 2, fit.x + fit.w - 1})
                ASSERT_EQ(colourAt(surface.get(), x, y), (rt::Color{200, 100, 50, 255})) << x << "," << y;
        ASSERT_EQ(colourAt(surface.get(), fit.x + fit.w / 3, fit.y + fit.h - 1), (rt::Color{200, 100, 50, 255}));
    }
}

TEST(StageScaler, ChangedRectanglesDrawTheSameWindowAsAWholeRedraw) {
    struct Case {
        int w, h;
        uint32_t format;
    };
    const std::vector<Case> cases = {
        {960, 540, SDL_PIXELFORMAT_RGB888},     {1920, 1080, SDL_PIXELFORMAT_RGB888},
        {1920, 1200, SDL_PIXELFORMAT_ARGB8888}, {2880, 1620, SDL_PIXELFORMAT_BGR888},
        {1280, 720, SDL_PIXELFORMAT_RGB888},    {1366, 768, SDL_PIXELFORMAT_ABGR8888},
        {1024, 768, SDL_PIXELFORMAT_RGB888},    {700, 400, SDL_PIXELFORMAT_RGB888},
        {1280, 720, SDL_PIXELFORMAT_RGB565},    {1920, 1080, SDL_PIXELFORMAT_RGB24},
    };
    // Changes at the stage's edges and corners, a single pixel, two that overlap,
    // and one reaching past the stage (clipped).
    const std::vector<ClipRect> changes = {{0, 0, 1, 1},         {959, 539, 960, 540}, {0, 200, 13, 260},
                                           {400, 300, 520, 340}, {450, 320, 600, 400}, {900, 0, 1000, 30},
                                           {333, 539, 334, 540}};
    const rt::Bitmap before = patternStage(960, 540, 0);
    rt::Bitmap after = before;
    for (const ClipRect& r : changes)
        for (int y = std::max(r.y0, 0); y < std::min(r.y1, 540); ++y)
            for (int x = std::max(r.x0, 0); x < std::min(r.x1, 960); ++x)
                after.setPixel(x, y, rt::Color{uint8_t(255 - x), uint8_t(y), uint8_t(77), 255});

    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + SDL_GetPixelFormatName(c.format));
        Surface changed = makeSurface(c.w, c.h, c.format), whole = makeSurface(c.w, c.h, c.format),
                old = makeSurface(c.w, c.h, c.format);
        ASSERT_TRUE(changed && whole && old);
        StageScaler scaler, other;
        scaler.draw(changed.get(), before, {}, true);
        scaler.draw(old.get(), before, {}, true);
        const std::vector<SDL_Rect> sent = scaler.draw(changed.get(), after, changes, false);
        other.draw(whole.get(), after, {}, true);
        EXPECT_TRUE(samePixels(changed.get(), whole.get()));
        // Every window pixel the change altered lies in a rectangle given to send.
        int altered = 0, unsent = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                if (!(colourAt(old.get(), x, y) == colourAt(whole.get(), x, y))) {
                    ++altered;
                    unsent += !inside(sent, x, y);
                }
        EXPECT_GT(altered, 0);
        EXPECT_EQ(unsent, 0);
    }
}

// A window resized, or made anew, before the game has heard of it keeps none of
// the old picture: given only the frame's changes, the scaler still draws it whole.
TEST(StageScaler, AWindowOfAnotherSizeIsDrawnWholeFromOnlyTheChanges) {
    const rt::Bitmap stage = patternStage(960, 540, 9);
    const std::vector<ClipRect> changes = {{400, 300, 520, 340}};
    for (const auto& [from, to] : std::vector<std::pair<int, int>>{{1920, 1280}, {1280, 1920}, {1920, 2880}}) {
        SCOPED_TRACE(std::to_string(from) + " wide to " + std::to_string(to));
        Surface before = makeSurface(from, from * 9 / 16, SDL_PIXELFORMAT_RGB888);
        Surface after = makeSurface(to, to * 9 / 16, SDL_PIXELFORMAT_RGB888);
        Surface whole = makeSurface(to, to * 9 / 16, SDL_PIXELFORMAT_RGB888);
        ASSERT_TRUE(before && after && whole);
        StageScaler scaler, other;
        scaler.draw(before.get(), stage, {}, true);
        const std::vector<SDL_Rect> sent = scaler.draw(after.get(), stage, changes, false);
        other.draw(whole.get(), stage, {}, true);
        EXPECT_TRUE(samePixels(after.get(), whole.get()));
        EXPECT_TRUE(inside(sent, 0, 0) && inside(sent, after->w - 1, after->h - 1));
    }
}
