#pragma once
// Text objects: a text field (optionally on a coloured background) and a text
// area that also takes HTML text, shown as plain text only.
#include <memory>
#include <string>

#include "runtime/gfx/TextRenderer.h"
#include "runtime/scene/Node.h"

namespace rt {

class TextNode : public Node {
public:
    explicit TextNode(std::string name) : Node(std::move(name), NodeKindKey(NodeKind::Text)) {}

    const std::string& text() const { return m_text; }
    void setText(std::string t);
    const TextStyle& style() const { return m_style; }
    void setStyle(const TextStyle& s);
    void setWrap(bool w);
    bool wrap() const { return m_wrap; }

    // The box behind the text, drawn only while switched on.
    void setBackground(bool on) { assign(m_background, on); }
    bool background() const { return m_background; }
    void setBackgroundColor(Color c) { assign(m_backgroundColor, c); }
    Color backgroundColor() const { return m_backgroundColor; }

    bool hasOwnContent() const override { return true; }
    // The rendered text, made again only when text or style changed.
    std::shared_ptr<Bitmap> rendered();

protected:
    TextNode(std::string name, NodeKindKey kind) : Node(std::move(name), kind) {}

private:
    std::string m_text;
    TextStyle m_style;
    bool m_wrap = true;
    bool m_background = false;
    Color m_backgroundColor{255, 255, 255, 255};
    std::shared_ptr<Bitmap> m_cache;
};

class TextArea : public TextNode {
public:
    explicit TextArea(std::string name) : TextNode(std::move(name), NodeKindKey(NodeKind::TextArea)) {}
    // Markup is dropped and character entities decoded; nothing in it is ever loaded.
    void setHtmlText(const std::string& html);
    const std::string& htmlText() const { return m_html; }

private:
    std::string m_html;
};

}  // namespace rt
