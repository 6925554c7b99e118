#include "minigames/Amount.h"

#include <climits>
#include <limits>

namespace hc {

Amount clampAmount(long long v) {
    if (v > std::numeric_limits<Amount>::max()) return std::numeric_limits<Amount>::max();
    if (v < std::numeric_limits<Amount>::min()) return std::numeric_limits<Amount>::min();
    return static_cast<Amount>(v);
}

Amount addAmount(Amount a, long long b) {
    long long sum = 0;
    if (__builtin_add_overflow(static_cast<long long>(a), b, &sum)) sum = b > 0 ? LLONG_MAX : LLONG_MIN;
    return clampAmount(sum);
}

Amount amountOf(const std::optional<rt::StoreValue>& v) { return clampAmount(rt::toWholeNumber(v)); }

Amount amountOfText(const std::string& text) { return amountOf(rt::StoreValue::text(text)); }

Amount readAmount(const rt::LocalStore& store, const std::string& key) { return amountOf(store.get(key)); }

Amount weightedSum(const rt::LocalStore& store, const Weighted* rows, int count) {
    // Each product of an Amount and a small weight fits 64 bits, and so does a
    // sum of a handful of them; only the end result is held to the range.
    long long sum = 0;
    for (int i = 0; i < count; ++i) sum += static_cast<long long>(readAmount(store, rows[i].key)) * rows[i].weight;
    return clampAmount(sum);
}

}  // namespace hc
