#pragma once
// Turns HTML text into the plain text a text area shows: markup dropped,
// character entities decoded, nothing ever loaded; safe on any input.
#include <string>
#include <string_view>

namespace rt {

// Tags and comments are dropped (the content of <script> and <style> with
// them); <br> and </p> end a line. A '<' that cannot open a tag ("a < b") is
// kept. Entities need their ';': named ones from a table of the common names,
// &#NNN; and &#xHH;, where a number that is no character gives U+FFFD; an
// unknown or unfinished entity is kept as written. The result is never longer
// than the input.
std::string htmlToPlain(std::string_view html);

// Only the character entities decoded, as htmlToPlain decodes them; markup
// and every other character kept as written.
std::string decodeEntities(std::string_view text);

// The code point of a named entity ("amp" gives '&'), or 0 when unknown.
char32_t namedEntity(std::string_view name);

}  // namespace rt
