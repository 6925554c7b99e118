#pragma once
// Turns HTML text into the plain text a text area shows: markup dropped,
// character entities decoded.
#include <string>

namespace rt {

std::string htmlToPlain(const std::string& html);

}  // namespace rt
