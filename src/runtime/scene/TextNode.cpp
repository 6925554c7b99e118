/*
 * Keeps a text's rendered bitmap until text, style or wrapping is set again; setters only drop it,
 * and rendered() makes the next one on demand.
 */
#include "runtime/scene/TextNode.h"

#include "runtime/scene/HtmlText.h"

namespace rt {

namespace {
bool sameStyle(const TextStyle& a, const TextStyle& b) {
    return a.size == b.size && a.color == b.color && a.bold == b.bold && a.align == b.align;
}
}  // namespace

void TextNode::setText(std::string t) {
    if (t == m_text) return;
    m_text = std::move(t);
    m_cache.reset();
    markChanged();
}

void TextNode::setStyle(const TextStyle& s) {
    // Compared before m_style is overwritten, so an equal style causes no redraw.
    if (!sameStyle(s, m_style)) markChanged();
    m_style = s;
    m_cache.reset();
}

void TextNode::setWrap(bool w) {
    if (w != m_wrap) markChanged();
    m_wrap = w;
    m_cache.reset();
}

std::shared_ptr<Bitmap> TextNode::rendered() {
    // Empty text gives nullptr; without wrapping the width passed is 0.
    if (!m_cache && !m_text.empty())
        m_cache = TextRenderer::instance().render(m_text, m_style, m_wrap ? static_cast<int>(baseWidth()) : 0);
    return m_cache;
}

void TextArea::setHtmlText(const std::string& html) {
    m_html = html;
    setText(htmlToPlain(html));
}

}  // namespace rt
