// The text area's HTML-to-plain conversion: markup dropped, entities decoded,
// odd and hostile input handled without harm.
#include <gtest/gtest.h>

#include <string>

#include "runtime/scene/HtmlText.h"
#include "runtime/scene/TextNode.h"

using rt::htmlToPlain;
using namespace std::string_literals;

namespace {

// One conversion: what labels a failure, html goes in and plain must come out exactly.
struct Case {
    const char* what;
    std::string html;
    std::string plain;
};

TEST(HtmlText, DropsMarkupAndDecodesEntities) {
    // The rows also fix what stays as written: a "<" before a space opens no tag, and an entity
    // that is unknown, in the wrong case or without its semicolon is kept. In "c<p>d</p>e" only
    // the closing tag breaks the line, giving "cd", a newline, then "e".
    const Case cases[] = {
        {"plain text", "Мяу, котики!", "Мяу, котики!"},
        {"tags", "<b>Вася</b> <font color=\"#ff0000\">Пупкин</font>", "Вася Пупкин"},
        {"line breaks", "a<br>b<BR/>c<p>d</p>e", "a\nb\ncd\ne"},
        {"comment", "a<!-- <b>hidden</b> -->b", "ab"},
        {"script and style content", "a<script>alert('<x>')</script>b<STYLE>p{}</style>c", "abc"},
        {"xml entities", "&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
        {"nbsp and latin-1", "a&nbsp;b&eacute;&copy;", "a\u00A0b\u00E9\u00A9"},
        {"punctuation", "&laquo;&mdash;&hellip;&raquo;&euro;", "\u00AB\u2014\u2026\u00BB\u20AC"},
        {"decimal", "&#1052;&#1103;&#1091;", "Мяу"},
        {"hexadecimal", "&#x41;&#X42;&#x1F431;", "AB\U0001F431"},
        {"a JSON text keeps its form", "{\"name\":\"Tom &amp; Jerry\",\"n\":1}", "{\"name\":\"Tom & Jerry\",\"n\":1}"},
        {"a lone less-than", "1 < 2 and 3 <= 4", "1 < 2 and 3 <= 4"},
        {"unknown entity kept", "&bogus; &amp", "&bogus; &amp"},
        {"ampersand without entity", "cats & dogs", "cats & dogs"},
        {"entity names are case-sensitive", "&AMP;", "&AMP;"},
        {"an unclosed tag swallows the rest", "ok<b unfinished", "ok"},
        {"an unclosed comment swallows the rest", "ok<!-- open", "ok"},
        {"an unclosed script swallows the rest", "ok<script>x", "ok"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(htmlToPlain(c.html), c.plain) << c.what;
}

TEST(HtmlText, NumbersThatAreNoCharacterBecomeTheReplacementCharacter) {
    const std::string replacement = "\uFFFD";
    // Zero, both ends of the surrogate range, the first value past U+10FFFF, and a number too big
    // for 64 bits, which must not wrap round into a valid character.
    for (const char* html : {"&#0;", "&#xD800;", "&#xDFFF;", "&#x110000;", "&#99999999999999999999;"})
        EXPECT_EQ(htmlToPlain(html), replacement) << html;
    // Not numbers at all: kept as written.
    for (const char* html : {"&#;", "&#x;", "&#12a;", "&#xZZ;"}) EXPECT_EQ(htmlToPlain(html), html) << html;
}

TEST(HtmlText, HostileInputStaysBoundedAndNoLongerThanItself) {
    // Long runs of openings that never close, then dense entities. "&#x10FFFF;&lt;<br>" is 18
    // bytes and decodes to at most 4 + 1 + 1 = 6.
    const std::string inputs[] = {
        std::string(200000, '&'),
        std::string(200000, '<'),
        [] {
            std::string s;
            for (int i = 0; i < 50000; ++i) s += "<a";
            return s;
        }(),
        [] {
            std::string s;
            for (int i = 0; i < 20000; ++i) s += "&#x10FFFF;&lt;<br>";
            return s;
        }(),
        "\0<b>\xff\xfe&#0;"s,  // the NUL included, and not a byte past the literal
    };
    // The bound holds for replacements too: "&#0;" is four bytes and U+FFFD takes three in UTF-8.
    for (const auto& in : inputs) EXPECT_LE(htmlToPlain(in).size(), in.size());
}

TEST(HtmlText, TextAreaShowsThePlainTextAndKeepsTheHtml) {
    rt::TextArea area("tte");
    // The image tag must vanish from the shown text yet survive in htmlText(), so the node has to
    // keep the source beside the converted text.
    area.setHtmlText("<i>Мурка</i> &amp; <img src=\"http://127.0.0.1:1/x.png\">Барсик");
    EXPECT_EQ(area.text(), "Мурка & Барсик");
    EXPECT_EQ(area.htmlText(), "<i>Мурка</i> &amp; <img src=\"http://127.0.0.1:1/x.png\">Барсик");
}

}  // namespace
