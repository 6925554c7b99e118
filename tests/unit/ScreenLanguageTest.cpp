// A cat search speaks one language: once the player has chosen Russian or
// English, no text of the screen (its panels and warnings included, shown or
// not yet) holds a word of the other. Only the start panel and its buttons,
// where the player chooses, speak both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatSearchFixture.h"
#include "runtime/scene/TextNode.h"

using hctest::CatSearchFixture;

namespace {

bool hasLatin(const std::string& s) {
    for (unsigned char c : s)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

// Cyrillic letters are two bytes in UTF-8, the first 0xD0 or 0xD1.
bool hasCyrillic(const std::string& s) {
    for (unsigned char c : s)
        if (c == 0xD0 || c == 0xD1) return true;
    return false;
}

void collectTexts(rt::Node& node, const std::string& path, std::vector<std::pair<std::string, std::string>>& out) {
    for (const auto& child : node.children()) {
        const std::string here = path.empty() ? child->name() : path + "/" + child->name();
        // The language choice itself: its panel and its two start buttons.
        if (here == "intro" || here == "zzz" || here == "zzzz") continue;
        if (auto* text = dynamic_cast<rt::TextNode*>(child.get())) out.emplace_back(here, text->text());
        collectTexts(*child, here, out);
    }
}

TEST_F(CatSearchFixture, EveryTextOfAGameIsInItsLanguage) {
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Russian");
        play(english, 17);
        std::vector<std::pair<std::string, std::string>> texts;
        collectTexts(mc->screen(), "", texts);
        EXPECT_GT(texts.size(), 20u);
        for (const auto& [path, text] : texts)
            EXPECT_FALSE(english ? hasCyrillic(text) : hasLatin(text)) << path << ": " << text;
        TearDown();
        SetUp();
    }
}

}  // namespace
