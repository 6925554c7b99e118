#pragma once
// Renders UTF-8 text (Cyrillic included) into bitmaps with SDL2_ttf and the DejaVu
// fonts, breaking lines at '\n' and, given a width, between words.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/gfx/Bitmap.h"

typedef struct _TTF_Font TTF_Font;

namespace rt {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    int size = 20;
    Color color{0, 0, 0, 255};
    bool bold = false;
    TextAlign align = TextAlign::Left;
};

class TextRenderer {
public:
    // Opens the font library on first use. Fonts are looked for in $HC_FONT_DIR first,
    // then in the usual system folders (DejaVuSans.ttf and DejaVuSans-Bold.ttf).
    static TextRenderer& instance();

    // When wrapWidth > 0, lines break between words to fit it, and a word wider than
    // wrapWidth on its own is broken between characters. Each line is aligned within
    // max(wrapWidth, widest line); the bitmap is that wide and one line height per line.
    // Empty text gives a 0x0 bitmap; nullptr only when no font can be opened.
    std::shared_ptr<Bitmap> render(const std::string& utf8, const TextStyle& style, int wrapWidth);
    // The distance from one line to the next; 0 when no font can be opened.
    int lineHeight(int size);
    // The width the text takes on one line, without breaking.
    int textWidth(const std::string& utf8, const TextStyle& style);
    // False when no font was found, so callers (and tests) can tell.
    bool available();

    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

private:
    TextRenderer();
    ~TextRenderer();
    TTF_Font* font(int size, bool bold);
    int measure(TTF_Font* f, const std::string& s);
    std::vector<std::string> layout(TTF_Font* f, const std::string& utf8, int wrapWidth);
    void breakParagraph(TTF_Font* f, const std::string& para, int wrapWidth, std::vector<std::string>& lines);

    bool m_ttfReady = false;
    bool m_reportedMissing = false;
    std::string m_regularPath;
    std::string m_boldPath;
    std::map<std::pair<int, bool>, TTF_Font*> m_fonts;
};

}  // namespace rt
