// Each screen's real draw list, taken from the headless game, replayed side by side
// in this process through the game's renderer and through pixman, both drawing the
// whole 960 x 540 stage from scratch (the background is the list's first fill); prints the times and project / pixman per
// screen, back to back and paced like the real loop. pixman gets every operation of
// the list, the renderer leaves out what it finds hidden. Run a release build:
// hc_bench_screens [frames]
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchTiming.h"

#include "catsearch/CatSearch.h"
#include "minigames/Wheel.h"
#include "runtime/backend/headless/HeadlessPlatform.h"
#include "runtime/modules/ModuleHost.h"
#include "runtime/modules/ModuleNode.h"
#include "shell/MainController.h"
#include "shell/SharedStore.h"
#include "vkbridge/VK.h"

namespace {
using hcbench::Clock;
using hcbench::ms;
using hcbench::Pace;

// ---- the game brought to each screen ----

struct Game {
    // Must stay the first member: mc and modules are built from it and, being destroyed in reverse
    // order, go before it does.
    rt::HeadlessPlatform headless;
    hc::MainController mc;
    rt::ModuleHost modules;
    explicit Game(const std::filesystem::path& data)
        : headless(HC_ASSETS_DIR, data, hc::VK::EXTENSION_ID),
          mc(headless.platform(), hc::AppSettings::load(std::string(HC_ASSETS_DIR) + "/settings.json")),
          modules(headless.runtime(), headless.stores(), headless.random()) {
        // Done before any module is created, so the shared store is already allowed when
        // loadModule() runs one.
        modules.allowStore(hc::SharedStoreName, hc::SharedStorePath);
        mc.start();
        advance(1600);
    }
    void advance(double ms) { headless.advance(ms); }
    static rt::Point centreOf(rt::Node& n) {
        // Half the size measured from the pivot, which is the node's own origin, then mapped to
        // stage coordinates.
        return n.worldMatrix().apply({-n.pivotX() + n.baseWidth() / 2, -n.pivotY() + n.baseHeight() / 2});
    }
    // The path is looked up on the screen shown at that moment, so a sequence of taps has to
    // follow the order in which the game opens things.
    void tap(const std::string& path) { headless.runtime().stage().tap(centreOf(mc.screen().at(path))); }
    // A shipped module onto the overlay, running, as a download would leave it.
    void loadModule(const std::string& file, const std::string& name) {
        std::ifstream in(std::filesystem::path(HC_ASSETS_DIR) / "modules" / file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        auto node = modules.create(name, text.str(), name);
        // A module that cannot be created is skipped without a message, and the screen is then
        // measured without it.
        if (!node) return;
        // Taken before the move below empties node; the overlay owns the module from then on. It
        // is started only once it is on the stage.
        rt::ModuleNode* raw = node.get();
        headless.runtime().stage().overlayLayer().addChild(std::move(node));
        raw->start();
    }
};

// reach receives a game that has started and run for 1600 ms, and leaves it in the state whose
// draw list is measured. The menu needs no steps.
struct Screen {
    const char* name;
    std::function<void(Game&)> reach;
};

const Screen kScreens[] = {
    {"menu", [](Game&) {}},
    {"cat search, loupe running",
     [](Game& g) {
         // Stored before the taps that lead to the search, so the search finds it there.
         hc::writeNumber(*g.mc.run().m7o77, hc::SharedKey::nal, 5);
         g.tap("igrap");
         g.tap("igra/kot1");
         g.tap("zzz");
         g.advance(500);
         g.mc.catSearch().loupe().begin();
         // The pointer is placed before the last 200 ms, so those frames already run with the
         // loupe at this spot.
         g.headless.runtime().stage().setPointer({420, 260});
         g.advance(200);
     }},
    {"clicker",
     [](Game& g) {
         g.mc.showScreen(hc::ScreenId::Clicker);
         g.advance(600);
     }},
    {"wheel, spin turning",
     [](Game& g) {
         g.mc.showScreen(hc::ScreenId::Wheel);
         g.advance(300);
         g.mc.wheel().spin();
         // The list is taken 700 ms into the spin, while the arrow is still turning.
         g.advance(700);
     }},
    {"help",
     [](Game& g) {
         g.mc.showScreen(hc::ScreenId::Help);
         g.advance(600);
     }},
    {"stage one",
     [](Game& g) {
         g.mc.showScreen(hc::ScreenId::StageOneHost);
         g.loadModule("cat stage 1.lua", "stage1");
         g.advance(600);
     }},
    {"menu with 16 chat panels",
     [](Game& g) {
         // Each panel gets its own name, chat0 to chat15.
         for (int i = 0; i < 16; ++i) g.loadModule("chat.lua", "chat" + std::to_string(i));
         g.advance(600);
     }},
};

// ---- the same list through pixman ----

pixman_fixed_t fixed(double v) { return pixman_double_to_fixed(v); }

// Turns the list into pixman calls once, in the constructor, so that draw() spends its time on
// compositing and not on converting pictures. The images do not own their pixels: those sit in
// m_pixels and m_store, which must outlive them. The destructor body releases the images before
// the members go.
class PixmanReplay {
public:
    PixmanReplay(const rt::DrawList& list, int w, int h) : m_w(w), m_h(h), m_pixels(size_t(w) * h) {
        m_dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, m_pixels.data(), w * 4);
        for (const rt::DrawOp& op : list) prepare(op);
    }
    ~PixmanReplay() {
        // Only the mask belongs to a single operation. A source may be shared by several, so it is
        // released once through m_pictures or m_owned and never from here.
        for (auto& op : m_ops) {
            if (op.mask) pixman_image_unref(op.mask);
        }
        for (auto& [key, img] : m_pictures) pixman_image_unref(img);
        for (auto* img : m_owned) pixman_image_unref(img);
        pixman_image_unref(m_dst);
    }

    // The list from scratch; its first operation fills the background.
    void draw() {
        for (const Op& op : m_ops) {
            if (op.fillOnly) {
                pixman_image_fill_rectangles(op.fillOp, m_dst, &op.color, 1, &op.rect);
                continue;
            }
            // Transform and filter are state of the image, and one picture may serve several
            // operations, so both are set again before each composite; otherwise a plain copy
            // could inherit the rotation of an earlier draw. Whole-pixel moves need no filtering
            // and use nearest.
            pixman_image_set_transform(op.src, op.hasTransform ? &op.transform : nullptr);
            pixman_image_set_filter(op.src, op.hasTransform ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
            pixman_image_composite32(PIXMAN_OP_OVER, op.src, op.mask, m_dst, op.srcX, op.srcY, 0, 0, op.rect.x, op.rect.y,
                                     op.rect.width, op.rect.height);
        }
    }

    // The straight RGBA of a pixel, for the comparison with the renderer's frame.
    void pixel(int x, int y, uint8_t out[4]) const {
        const uint32_t v = m_pixels[size_t(y) * m_w + x];
        const uint32_t a = v >> 24;
        // Rounded to nearest and capped at 255: a stored 64 under alpha 128 gives (16320 + 64) /
        // 128 = 128. Zero alpha gives 0 and avoids the division.
        const auto unpremultiply = [a](uint32_t c) { return a ? uint8_t(std::min(255u, (c * 255 + a / 2) / a)) : uint8_t(0); };
        out[0] = unpremultiply((v >> 16) & 255);
        out[1] = unpremultiply((v >> 8) & 255);
        out[2] = unpremultiply(v & 255);
        out[3] = uint8_t(a);
    }

private:
    // Two shapes share this struct. With fillOnly set, just fillOp, color and rect count;
    // otherwise src, mask, the transform and srcX/srcY are used with rect.
    struct Op {
        bool fillOnly = false;
        pixman_op_t fillOp = PIXMAN_OP_SRC;
        pixman_color_t color{};
        pixman_image_t* src = nullptr;
        pixman_image_t* mask = nullptr;
        bool hasTransform = false;
        pixman_transform_t transform{};
        int srcX = 0, srcY = 0;
        pixman_rectangle16_t rect{};
    };

    pixman_image_t* picture(const rt::Bitmap& b) {
        // Keyed by the bitmap's address, so a picture drawn many times is converted once. The
        // pixels are a copy: later changes to the bitmap do not show here.
        auto it = m_pictures.find(&b);
        if (it != m_pictures.end()) return it->second;
        auto& store = m_store.emplace_back(size_t(b.width()) * b.height());
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                const uint8_t* p = b.row(y) + size_t(x) * 4;
                const uint32_t a = p[3];
                // pixman composites premultiplied colour, so each channel is scaled by alpha: 200
                // under alpha 128 becomes (25600 + 127) / 255 = 100.
                const auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
                store[size_t(y) * b.width() + x] = a << 24 | pm(p[0]) << 16 | pm(p[1]) << 8 | pm(p[2]);
            }
        pixman_image_t* img = pixman_image_create_bits(PIXMAN_a8r8g8b8, b.width(), b.height(), store.data(), b.width() * 4);
        m_pictures.emplace(&b, img);
        return img;
    }

    static bool whole(double v) { return v == std::floor(v); }

    void prepare(const rt::DrawOp& op) {
        // Clipped to the stage, so the rectangle handed to pixman stays inside the target; an
        // operation wholly outside is dropped.
        const rt::ClipRect r = rt::intersect(op.bounds, rt::ClipRect{0, 0, m_w, m_h});
        if (rt::isEmpty(r)) return;
        Op out;
        out.rect = pixman_rectangle16_t{int16_t(r.x0), int16_t(r.y0), uint16_t(r.x1 - r.x0), uint16_t(r.y1 - r.y0)};
        const double alpha = std::min(1.0, op.alpha);
        const bool translation = op.m.a == 1 && op.m.b == 0 && op.m.c == 0 && op.m.d == 1 && whole(op.m.tx) && whole(op.m.ty);
        if (op.kind == rt::DrawOp::Fill) {
            const double a = op.color.a / 255.0 * alpha;
            // True when the rectangle is not turned and all four edges lie on whole pixels. With
            // tx 10 and a scale of 1.5, a width of 20 ends at 40 and passes, while 21 ends at 41.5
            // and does not.
            const bool gridFill = op.m.b == 0 && op.m.c == 0 && whole(op.m.tx) && whole(op.m.ty) &&
                                  whole(op.m.tx + op.m.a * op.w) && whole(op.m.ty + op.m.d * op.h);
            if (gridFill) {
                out.fillOnly = true;
                // A fully opaque fill can overwrite the target; anything less has to blend with
                // it.
                out.fillOp = a >= 1 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
                // Premultiplied 16-bit channels: 255 * 257 = 65535. Here a already combines the
                // colour's alpha with the operation's, so this branch returns before the mask is
                // made.
                out.color = pixman_color_t{uint16_t(op.color.r * 257 * a), uint16_t(op.color.g * 257 * a),
                                           uint16_t(op.color.b * 257 * a), uint16_t(65535 * a)};
                m_ops.push_back(out);
                return;
            }
            // A fractional or turned rectangle: one pixel of the colour, stretched and filtered.
            rt::Bitmap one(1, 1, op.color);
            auto& store = m_store.emplace_back(1);
            const uint32_t ca = op.color.a;
            // Holds only the colour's own alpha; the operation's alpha is applied by the mask
            // further down.
            store[0] = ca << 24 | (op.color.r * ca / 255) << 16 | (op.color.g * ca / 255) << 8 | (op.color.b * ca / 255);
            out.src = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, store.data(), 4);
            m_owned.push_back(out.src);
            // The matrix takes a unit square to the rectangle on the stage, so its inverse takes a
            // stage position back into the single pixel.
            const rt::Matrix inv = (op.m * rt::Matrix::scale(op.w, op.h)).inverted();
            setTransform(out, inv);
            out.srcX = r.x0;
            out.srcY = r.y0;
        } else {
            out.src = picture(*op.picture);
            if (translation) {
                // The offset into the picture of the first visible pixel: a picture at tx = -20 is
                // clipped to x0 = 0 and is read from column 20.
                out.srcX = r.x0 - int(op.m.tx);
                out.srcY = r.y0 - int(op.m.ty);
            } else {
                setTransform(out, op.m.inverted());
                // With a transform the source position is given in stage coordinates, and the
                // inverse matrix turns it into a place in the picture.
                out.srcX = r.x0;
                out.srcY = r.y0;
            }
        }
        if (alpha < 1) {
            // Only the alpha of the mask matters when compositing: 0.5 becomes 32767 of 65535 and
            // fades the source evenly.
            const pixman_color_t a{0, 0, 0, uint16_t(65535 * alpha)};
            out.mask = pixman_image_create_solid_fill(&a);
        }
        m_ops.push_back(out);
    }

    // pixman asks for each target pixel where in the source to read, so it needs the inverse
    // matrix. Its rows are x and y, which puts c beside a and d beside b; the last row is that of
    // an affine map.
    static void setTransform(Op& out, const rt::Matrix& inv) {
        out.hasTransform = true;
        pixman_transform_t& t = out.transform;
        t.matrix[0][0] = fixed(inv.a);
        t.matrix[0][1] = fixed(inv.c);
        t.matrix[0][2] = fixed(inv.tx);
        t.matrix[1][0] = fixed(inv.b);
        t.matrix[1][1] = fixed(inv.d);
        t.matrix[1][2] = fixed(inv.ty);
        t.matrix[2][0] = 0;
        t.matrix[2][1] = 0;
        t.matrix[2][2] = pixman_fixed_1;
    }

    int m_w, m_h;
    std::vector<uint32_t> m_pixels;
    pixman_image_t* m_dst;
    std::vector<Op> m_ops;
    // Owns one reference to each converted picture; the operations only borrow the pointers.
    std::map<const rt::Bitmap*, pixman_image_t*> m_pictures;
    std::vector<pixman_image_t*> m_owned;
    // pixman keeps raw pointers into the inner vectors. Growing the outer one moves them without
    // moving their heap buffers, so those pointers stay valid, but an inner vector must not be
    // resized once its image exists.
    std::vector<std::vector<uint32_t>> m_store;
};

// Frames of both renderers taken in turns, the first of each pair alternating, so
// neither gains from the other's warm caches or the clock's state.
void timeFrames(int frames, Pace pace, double periodMs, const std::function<void()>& a, const std::function<void()>& b,
                std::vector<double>& outA, std::vector<double>& outB) {
    a();  // warm
    b();
    // Gives each side exactly `frames` samples.
    for (int i = 0; i < 2 * frames; ++i) {
        // Yields the order a, b, b, a and then repeats: i = 0 gives 0, i = 1 gives 1, i = 2 gives
        // 3 and i = 3 gives 4, where even means a.
        const bool first = (i / 2 + i) % 2 == 0;
        const auto t0 = Clock::now();
        (first ? a : b)();
        const double spent = ms(t0, Clock::now());
        (first ? outA : outB).push_back(spent);
        // The pause follows every single draw, so in paced mode a pair takes about two periods.
        hcbench::pauseFor(pace, periodMs, spent);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // At least 10 frames; an argument that is not a number reads as 0 and also gives 10.
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    const auto base = std::filesystem::temp_directory_path() / "hc-bench-screens";
    std::filesystem::remove_all(base);
    const int w = rt::Runtime::StageWidth, h = rt::Runtime::StageHeight;
    std::printf("%-28s %-12s %9s %9s %9s | %9s %9s %9s | %7s %5s %9s\n", "screen (ms per frame)", "pacing", "project",
                "p99", "max", "pixman", "p99", "max", "ratio", "ops", "max diff");
    int n = 0;
    for (const Screen& screen : kScreens) {
        // A new game with its own data directory for each screen, so neither saved values nor
        // loaded modules carry over.
        Game game(base / std::to_string(n++));
        screen.reach(game);
        rt::Runtime& runtime = game.headless.runtime();
        rt::Bitmap ours(w, h);
        // The game is not advanced after this, so both renderers replay the same frozen frame
        // throughout.
        const rt::DrawList list = runtime.renderer().stageList(runtime.stage(), ours, rt::Color{0, 0, 0, 255});
        PixmanReplay theirs(list, w, h);
        // How far apart the two pictures are, as a check that both drew the same.
        rt::drawList(list, ours);
        theirs.draw();
        // The largest difference in any channel of any pixel, on a scale of 0 to 255. It is found
        // once, before the timing, and printed on both rows of the screen.
        int maxDiff = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t p[4];
                theirs.pixel(x, y, p);
                const uint8_t* q = static_cast<const rt::Bitmap&>(ours).row(y) + size_t(x) * 4;
                for (int k = 0; k < 4; ++k) maxDiff = std::max(maxDiff, std::abs(int(p[k]) - int(q[k])));
            }
        for (Pace pace : {Pace::BackToBack, Pace::Paced}) {
            // Paced frames wait out the period, so fewer are taken: 60 for the default 300, and
            // never under 10.
            const int count = pace == Pace::Paced ? std::max(10, frames / 5) : frames;
            const double period = runtime.framePeriodMs();
            std::vector<double> timesA, timesB;
            timeFrames(
                count, pace, period,
                [&] { rt::drawList(list, ours); },
                [&] { theirs.draw(); }, timesA, timesB);
            const auto a = hcbench::spread(timesA), b = hcbench::spread(timesB);
            // The ratio is the project's median over pixman's, so a value below 1 means the
            // project's renderer was faster.
            std::printf("%-28s %-12s %9.3f %9.3f %9.3f | %9.3f %9.3f %9.3f | %7.2f %5zu %9d\n", screen.name,
                        hcbench::paceName(pace), a.median, a.p99, a.max, b.median, b.p99, b.max, a.median / b.median,
                        list.size(), maxDiff);
        }
    }
    std::filesystem::remove_all(base);
}
