#include "runtime/scene/TextNode.h"

#include "runtime/scene/HtmlText.h"

namespace rt {

void TextNode::setText(std::string t) {
    if (t == m_text) return;
    m_text = std::move(t);
    m_cache.reset();
}

void TextNode::setStyle(const TextStyle& s) {
    m_style = s;
    m_cache.reset();
}

std::shared_ptr<Bitmap> TextNode::rendered() {
    if (!m_cache && !m_text.empty())
        m_cache = TextRenderer::instance().render(m_text, m_style, m_wrap ? static_cast<int>(baseWidth()) : 0);
    return m_cache;
}

void TextArea::setHtmlText(const std::string& html) {
    m_html = html;
    setText(htmlToPlain(html));
}

}  // namespace rt
