// Feeds arbitrary bytes to the text area's HTML-to-plain conversion: it must
// neither crash nor hang, and its text is never longer than its input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/scene/HtmlText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view html(reinterpret_cast<const char*>(data), size);
    std::string plain = rt::htmlToPlain(html);
    if (plain.size() > html.size()) std::abort();
    // Text without markup or entities comes back as it went in.
    if (html.find_first_of("<&") == std::string_view::npos && plain != html) std::abort();
    return 0;
}
