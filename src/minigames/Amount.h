#pragma once
// Amounts of the two mini-games (scores, levels, prices, balances): 32-bit
// signed whole numbers whose sums stop at the range's ends instead of wrapping.
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/store/LocalStore.h"

namespace hc {

using Amount = std::int32_t;

Amount clampAmount(long long v);
// a + b, held at the largest or smallest Amount when the true sum lies beyond.
Amount addAmount(Amount a, long long b);
// The loose reading every store reader uses: a missing value or a text that
// is not a number counts as 0; a number or a number text gives its value.
Amount amountOf(const std::optional<rt::StoreValue>& v);
Amount amountOfText(const std::string& text);
Amount readAmount(const rt::LocalStore& store, const std::string& key);
// Levels times their weights, summed without overflow.
struct Weighted {
    const char* key;
    int weight;
};
Amount weightedSum(const rt::LocalStore& store, const Weighted* rows, int count);

}  // namespace hc
