#pragma once
// A shared-store value as a profile text shows it: a text as it stands, a whole
// number in decimal digits, nothing for a missing key.
#include <string>

#include "runtime/store/LocalStore.h"

namespace hc {

inline std::string storedText(const rt::LocalStore& store, const std::string& key) {
    auto value = store.get(key);
    if (!value) return {};
    return value->isText() ? value->asText() : std::to_string(value->asNumber());
}

}  // namespace hc
