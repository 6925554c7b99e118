#pragma once
// Which addresses a browser service may hand to the system browser.
#include <string>

namespace rt {

// True for an http(s) address with a host and no blanks or control characters.
bool isBrowserAddress(const std::string& url);

}  // namespace rt
