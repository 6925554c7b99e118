#pragma once
// Percent-encoding as web addresses use it: every byte but the unreserved
// letters, digits and "-._~" becomes "%XX" (uppercase hex).
#include <string>
#include <string_view>

namespace rt {

// `alsoEncoded` names unreserved characters to encode as well (a store's file
// name keeps "~" for itself).
std::string percentEncoded(std::string_view bytes, std::string_view alsoEncoded = {});

}  // namespace rt
