#include "runtime/scene/HtmlText.h"

#include <unordered_map>

namespace rt {
namespace {

struct NamedEntity {
    const char* name;
    char32_t code;
};

// The five of XML, the whole Latin-1 range, and the punctuation, symbols and
// Latin-2 letters that turn up in names and chat texts. Every name is at least
// as long as its character in UTF-8, which keeps the output no longer than the
// input.
// clang-format off
constexpr NamedEntity kNamed[] = {
    {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''},
    {"nbsp", 160}, {"iexcl", 161}, {"cent", 162}, {"pound", 163}, {"curren", 164}, {"yen", 165},
    {"brvbar", 166}, {"sect", 167}, {"uml", 168}, {"copy", 169}, {"ordf", 170}, {"laquo", 171},
    {"not", 172}, {"shy", 173}, {"reg", 174}, {"macr", 175}, {"deg", 176}, {"plusmn", 177},
    {"sup2", 178}, {"sup3", 179}, {"acute", 180}, {"micro", 181}, {"para", 182}, {"middot", 183},
    {"cedil", 184}, {"sup1", 185}, {"ordm", 186}, {"raquo", 187}, {"frac14", 188}, {"frac12", 189},
    {"frac34", 190}, {"iquest", 191}, {"Agrave", 192}, {"Aacute", 193}, {"Acirc", 194}, {"Atilde", 195},
    {"Auml", 196}, {"Aring", 197}, {"AElig", 198}, {"Ccedil", 199}, {"Egrave", 200}, {"Eacute", 201},
    {"Ecirc", 202}, {"Euml", 203}, {"Igrave", 204}, {"Iacute", 205}, {"Icirc", 206}, {"Iuml", 207},
    {"ETH", 208}, {"Ntilde", 209}, {"Ograve", 210}, {"Oacute", 211}, {"Ocirc", 212}, {"Otilde", 213},
    {"Ouml", 214}, {"times", 215}, {"Oslash", 216}, {"Ugrave", 217}, {"Uacute", 218}, {"Ucirc", 219},
    {"Uuml", 220}, {"Yacute", 221}, {"THORN", 222}, {"szlig", 223}, {"agrave", 224}, {"aacute", 225},
    {"acirc", 226}, {"atilde", 227}, {"auml", 228}, {"aring", 229}, {"aelig", 230}, {"ccedil", 231},
    {"egrave", 232}, {"eacute", 233}, {"ecirc", 234}, {"euml", 235}, {"igrave", 236}, {"iacute", 237},
    {"icirc", 238}, {"iuml", 239}, {"eth", 240}, {"ntilde", 241}, {"ograve", 242}, {"oacute", 243},
    {"ocirc", 244}, {"otilde", 245}, {"ouml", 246}, {"divide", 247}, {"oslash", 248}, {"ugrave", 249},
    {"uacute", 250}, {"ucirc", 251}, {"uuml", 252}, {"yacute", 253}, {"thorn", 254}, {"yuml", 255},
    {"OElig", 0x152}, {"oelig", 0x153}, {"Scaron", 0x160}, {"scaron", 0x161}, {"Yuml", 0x178},
    {"fnof", 0x192}, {"circ", 0x2C6}, {"tilde", 0x2DC}, {"ensp", 0x2002}, {"emsp", 0x2003},
    {"thinsp", 0x2009}, {"zwnj", 0x200C}, {"zwj", 0x200D}, {"lrm", 0x200E}, {"rlm", 0x200F},
    {"ndash", 0x2013}, {"mdash", 0x2014}, {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"sbquo", 0x201A},
    {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"bdquo", 0x201E}, {"dagger", 0x2020}, {"Dagger", 0x2021},
    {"bull", 0x2022}, {"hellip", 0x2026}, {"permil", 0x2030}, {"prime", 0x2032}, {"Prime", 0x2033},
    {"lsaquo", 0x2039}, {"rsaquo", 0x203A}, {"oline", 0x203E}, {"frasl", 0x2044}, {"euro", 0x20AC},
    {"numero", 0x2116}, {"trade", 0x2122}, {"larr", 0x2190}, {"uarr", 0x2191}, {"rarr", 0x2192},
    {"darr", 0x2193}, {"harr", 0x2194}, {"minus", 0x2212}, {"infin", 0x221E}, {"ne", 0x2260},
    {"le", 0x2264}, {"ge", 0x2265}, {"spades", 0x2660}, {"clubs", 0x2663}, {"hearts", 0x2665},
    {"diams", 0x2666},
};
// clang-format on

// Long enough for every name in the table and for "#x10FFFF" with leading zeros;
// anything longer is not an entity and is kept as written.
constexpr size_t kMaxEntityBody = 32;

bool isAsciiAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The character of a numeric entity's body ("#65", "#x41"); 0 when it is not one.
char32_t numericEntity(std::string_view body) {
    bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
    size_t from = hex ? 2 : 1;
    if (body.size() <= from) return 0;
    unsigned long value = 0;
    for (size_t i = from; i < body.size(); ++i) {
        char c = body[i];
        unsigned digit;
        if (isAsciiDigit(c))
            digit = static_cast<unsigned>(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return 0;
        // Saturates: any longer number is past the last character anyway.
        value = value > 0x10FFFF ? value : value * (hex ? 16 : 10) + digit;
    }
    // NUL, surrogate halves and numbers past Unicode are no characters.
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return 0xFFFD;
    return static_cast<char32_t>(value);
}

// At html[at] == '&': appends the decoded character and returns how much was
// read, or returns 0 when no entity starts there.
size_t decodeEntity(std::string_view html, size_t at, std::string& out) {
    // Looked for within the longest body only, so a text full of '&' stays linear.
    size_t semicolon = html.substr(at + 1, kMaxEntityBody + 1).find(';');
    if (semicolon == std::string_view::npos || semicolon == 0) return 0;
    std::string_view body = html.substr(at + 1, semicolon);
    size_t end = at + 1 + semicolon;
    char32_t c = body[0] == '#' ? numericEntity(body) : namedEntity(body);
    if (c == 0) return 0;
    appendUtf8(out, c);
    return end - at + 1;
}

// The lower-case name of the tag in html[from, to) ("br" of "<br/>", "p" of "</p >").
std::string tagName(std::string_view html, size_t from, size_t to) {
    std::string name;
    for (size_t i = from; i < to && (isAsciiAlpha(html[i]) || isAsciiDigit(html[i])); ++i) name += lower(html[i]);
    return name;
}

// Where the closing tag of a raw-text element (script, style) ends, or npos.
size_t rawTextEnd(std::string_view html, size_t from, const std::string& name) {
    const std::string closing = "</" + name;
    for (size_t i = html.find('<', from); i != std::string_view::npos; i = html.find('<', i + 1)) {
        if (i + closing.size() > html.size()) return std::string_view::npos;
        bool match = true;
        for (size_t k = 0; k < closing.size() && match; ++k) match = lower(html[i + k]) == closing[k];
        if (match) {
            size_t close = html.find('>', i);
            return close == std::string_view::npos ? close : close + 1;
        }
    }
    return std::string_view::npos;
}

}  // namespace

char32_t namedEntity(std::string_view name) {
    static const std::unordered_map<std::string_view, char32_t> table = [] {
        std::unordered_map<std::string_view, char32_t> t;
        for (const NamedEntity& e : kNamed) t.emplace(e.name, e.code);
        return t;
    }();
    auto it = table.find(name);
    return it == table.end() ? 0 : it->second;
}

std::string decodeEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t used = text[i] == '&' ? decodeEntity(text, i, out) : 0;
        if (used == 0) out += text[i++];
        i += used;
    }
    return out;
}

std::string htmlToPlain(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    size_t i = 0;
    const size_t n = html.size();
    while (i < n) {
        char c = html[i];
        if (c == '&') {
            size_t used = decodeEntity(html, i, out);
            if (used == 0) {
                out += '&';
                ++i;
            } else {
                i += used;
            }
            continue;
        }
        if (c != '<') {
            out += c;
            ++i;
            continue;
        }
        char next = i + 1 < n ? html[i + 1] : '\0';
        if (!isAsciiAlpha(next) && next != '/' && next != '!' && next != '?') {
            // "a < b": not markup.
            out += '<';
            ++i;
            continue;
        }
        if (html.compare(i, 4, "<!--") == 0) {
            size_t end = html.find("-->", i + 4);
            i = end == std::string_view::npos ? n : end + 3;
            continue;
        }
        // A tag runs to the first '>'; one left open swallows the rest, as it
        // would in a browser.
        size_t close = html.find('>', i + 1);
        size_t tagEnd = close == std::string_view::npos ? n : close;
        bool closing = next == '/';
        std::string name = tagName(html, i + (closing ? 2 : 1), tagEnd);
        i = close == std::string_view::npos ? n : close + 1;
        if (name == "br" || (closing && name == "p")) {
            out += '\n';
        } else if (!closing && (name == "script" || name == "style")) {
            size_t end = rawTextEnd(html, i, name);
            i = end == std::string_view::npos ? n : end;
        }
    }
    return out;
}

}  // namespace rt
