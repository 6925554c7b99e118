/*
 * Lays out UTF-8 text and draws it into a bitmap of its own with SDL_ttf. A single shared instance
 * finds the font files once, then opens faces on demand and caches them by size and weight. render
 * fetches a face, has layout split the text at newlines and breakParagraph wrap each piece, sizes
 * the box from the measured lines, and blends the lines in one below the other. The face pointers
 * belong to the cache and stay open until the instance is destroyed, so no caller may close them.
 */
#include "runtime/gfx/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "runtime/core/Log.h"
#include "runtime/gfx/Blend.h"

namespace rt {

namespace {

// Where Debian and its neighbours keep DejaVu; $HC_FONT_DIR is tried before these.
const char* const kFontDirs[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/dejavu",
    "/usr/share/fonts/TTF",
    "/usr/local/share/fonts",
};
constexpr const char* kRegularFile = "DejaVuSans.ttf";
constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";
constexpr int kMaxFontSize = 400;

// The first directory holding the file wins. The error_code overload makes a missing or unreadable
// directory count as a miss instead of throwing. An empty result means the font was not found, and
// font tests for that.
std::string findFont(const char* file) {
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("HC_FONT_DIR"); env && *env) dirs.emplace_back(env);
    dirs.insert(dirs.end(), std::begin(kFontDirs), std::end(kFontDirs));
    for (const std::string& dir : dirs) {
        std::error_code ec;
        std::filesystem::path p = std::filesystem::path(dir) / file;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

// Length in bytes of the UTF-8 sequence starting with lead (1 for a stray byte, so
// broken text still advances).
size_t utf8Length(unsigned char lead) {
    // Continuation bytes and the values UTF-8 never uses as a lead (0xC0, 0xC1, 0xF5 and up) fall
    // through to 1.
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

}  // namespace

TextRenderer& TextRenderer::instance() {
    static TextRenderer renderer;
    return renderer;
}

TextRenderer::TextRenderer() {
    m_ttfReady = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!m_ttfReady) logLine(std::string("gfx: text: cannot start the font library: ") + TTF_GetError());
    m_regularPath = findFont(kRegularFile);
    m_boldPath = findFont(kBoldFile);
}

TextRenderer::~TextRenderer() {
    // Faces must be closed before TTF_Quit shuts the library down. Failed lookups are cached as
    // null and skipped.
    for (auto& [key, f] : m_fonts)
        if (f) TTF_CloseFont(f);
    if (m_ttfReady) TTF_Quit();
}

// Probes by opening a face at an ordinary size, which also leaves that face in the cache.
bool TextRenderer::available() { return font(20, false) != nullptr; }

TTF_Font* TextRenderer::font(int size, bool bold) {
    size = std::clamp(size, 1, kMaxFontSize);
    // The key uses the clamped size, so requests for 500 and 400 share one face.
    const auto key = std::make_pair(size, bold);
    if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
    TTF_Font* f = nullptr;
    if (m_ttfReady) {
        // Without the bold face, the regular one is emboldened by the library.
        const bool boldFace = bold && !m_boldPath.empty();
        const std::string& path = boldFace ? m_boldPath : m_regularPath;
        if (!path.empty()) f = TTF_OpenFont(path.c_str(), size);
        if (f && bold && !boldFace) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        // One flag covers every size and weight, so only the first failure is logged.
        if (!f && !m_reportedMissing) {
            m_reportedMissing = true;
            logLine(path.empty() ? std::string("gfx: text: no ") + kRegularFile + " found; set HC_FONT_DIR"
                                 : "gfx: text: cannot open " + path + ": " + TTF_GetError());
        }
    }
    // A failure is kept too, so a missing font is not looked for again every frame.
    m_fonts[key] = f;
    return f;
}

// Gives 0 for empty text and also when the library cannot measure, so such text counts as fitting
// any width.
int TextRenderer::measure(TTF_Font* f, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

int TextRenderer::lineHeight(int size) {
    TTF_Font* f = font(size, false);
    return f ? TTF_FontLineSkip(f) : 0;
}

// Measures the string as a single line: newlines are not split here as they are in render.
int TextRenderer::textWidth(const std::string& utf8, const TextStyle& style) {
    TTF_Font* f = font(style.size, style.bold);
    return f ? measure(f, utf8) : 0;
}

// Greedy wrapping: words join the current line while it still fits, otherwise the line is pushed
// and the word starts a new one. Runs of spaces shrink to one, because the empty words between
// them are skipped.
void TextRenderer::breakParagraph(TTF_Font* f, const std::string& para, int wrapWidth,
                                  std::vector<std::string>& lines) {
    std::string current;
    size_t pos = 0;
    while (pos <= para.size()) {
        size_t end = para.find(' ', pos);
        if (end == std::string::npos) end = para.size();
        std::string word = para.substr(pos, end - pos);
        pos = end + 1;
        if (word.empty()) continue;
        std::string candidate = current.empty() ? word : current + " " + word;
        if (measure(f, candidate) <= wrapWidth) {
            current = std::move(candidate);
            continue;
        }
        if (!current.empty()) lines.push_back(std::move(current));
        current = std::move(word);
        // A word too wide for any line is cut between characters, one at least per line.
        while (measure(f, current) > wrapWidth) {
            // The first character is taken whether it fits or not, so each cut makes progress.
            // With five one-byte letters of which three fit, cut grows 1, 2, 3; three letters are
            // pushed and the other two stay in current, where the next word may join them.
            size_t cut = utf8Length(uint8_t(current[0]));
            for (size_t next = cut; next < current.size(); next += utf8Length(uint8_t(current[next]))) {
                if (measure(f, current.substr(0, next + utf8Length(uint8_t(current[next])))) > wrapWidth) break;
                cut = next + utf8Length(uint8_t(current[next]));
            }
            // Broken text may end inside a sequence, with a lead byte that promises more bytes
            // than remain.
            cut = std::min(cut, current.size());
            // Nothing would be left after the cut, so the rest stays in current. Pushing it here
            // would leave current empty and add a blank line if no word followed.
            if (cut >= current.size()) break;
            lines.push_back(current.substr(0, cut));
            current.erase(0, cut);
        }
    }
    // Pushed even when empty, so a blank paragraph still takes up a line.
    lines.push_back(std::move(current));
}

std::vector<std::string> TextRenderer::layout(TTF_Font* f, const std::string& utf8, int wrapWidth) {
    std::vector<std::string> lines;
    size_t pos = 0;
    // The <= allows a last pass at the very end: "a\n" gives two lines, the second empty, and an
    // empty text gives one.
    while (pos <= utf8.size()) {
        size_t end = utf8.find('\n', pos);
        if (end == std::string::npos) end = utf8.size();
        std::string para = utf8.substr(pos, end - pos);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        pos = end + 1;
        // Without a wrap width the paragraph is kept as it is, repeated spaces included.
        if (wrapWidth > 0)
            breakParagraph(f, para, wrapWidth, lines);
        else
            lines.push_back(std::move(para));
    }
    return lines;
}

// A null result means that no font could be opened; text with nothing to show gives an empty
// bitmap instead.
std::shared_ptr<Bitmap> TextRenderer::render(const std::string& utf8, const TextStyle& style, int wrapWidth) {
    if (utf8.empty()) return std::make_shared<Bitmap>();
    TTF_Font* f = font(style.size, style.bold);
    if (!f) return nullptr;

    const std::vector<std::string> lines = layout(f, utf8, wrapWidth);
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, measure(f, line));
    const int skip = TTF_FontLineSkip(f);
    // The box is at least wrapWidth wide even when the lines are shorter, so centred and
    // right-aligned text is placed within the full wrap width.
    const int boxW = std::min(std::max(wrapWidth, widest), Bitmap::kMaxSide);
    // Multiplied as long long so that a very long text reaches the cap instead of overflowing int.
    const int boxH = int(std::min<long long>((long long)skip * (long long)lines.size(), Bitmap::kMaxSide));
    if (boxW <= 0 || boxH <= 0) return std::make_shared<Bitmap>();

    const Color c = style.color;
    // The colour is kept under transparent pixels too, so edges never darken when scaled.
    auto out = std::make_shared<Bitmap>(boxW, boxH, Color{c.r, c.g, c.b, 0});
    const int alpha255 = c.a;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const int top = int(i) * skip;
        if (top >= boxH) break;
        // Drawn fully opaque, so the surface's alpha is pure glyph coverage; the style's own alpha
        // is applied once, in the blend below.
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, lines[i].c_str(), SDL_Color{c.r, c.g, c.b, 255});
        if (!s) continue;
        // The pixel loop reads alpha from the top eight bits of each 32-bit value, which holds
        // only for this layout.
        SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? s
                                : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb) {
            int left = 0;
            if (style.align == TextAlign::Center) left = (boxW - argb->w) / 2;
            if (style.align == TextAlign::Right) left = boxW - argb->w;
            // A line wider than the box would start at a negative column; it starts at 0 and is
            // cut on the right.
            left = std::max(left, 0);
            SDL_LockSurface(argb);
            const int rows = std::min(argb->h, boxH - top), cols = std::min(argb->w, boxW - left);
            for (int y = 0; y < rows; ++y) {
                const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                    size_t(y) * size_t(argb->pitch));
                uint8_t* dst = out->row(top + y) + size_t(left) * 4;
                for (int x = 0; x < cols; ++x, dst += 4) {
                    const int a = int(src[x] >> 24);
                    if (a) gfxdetail::blendOver(dst, c.r, c.g, c.b, gfxdetail::scaleAlpha(a, alpha255));
                }
            }
            SDL_UnlockSurface(argb);
            // argb may be s itself, so it is freed here only when the conversion made a second
            // surface; otherwise s would be freed twice.
            if (argb != s) SDL_FreeSurface(argb);
        }
        SDL_FreeSurface(s);
    }
    return out;
}

}  // namespace rt
