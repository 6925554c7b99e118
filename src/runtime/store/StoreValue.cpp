/*
 * Holds the value type's accessors and the loose readings built on one decimal parser.
 * toWholeNumber() and looseEquals() both send text through parseDecimal(), which reports whether
 * the whole text is a number, its cut value, and whether that value is exact. The first accepts a
 * cut or clamped result, while the second also demands exactness. toText() never parses.
 */
#include "runtime/store/StoreValue.h"

#include <climits>
#include <ostream>

namespace rt {

StoreValue StoreValue::text(std::string s) { return StoreValue(std::move(s)); }
StoreValue StoreValue::number(long long n) { return StoreValue(n); }

const std::string& StoreValue::asText() const {
    // Static, so the reference returned for a number stays valid after the call.
    static const std::string empty;
    const std::string* s = std::get_if<std::string>(&m_value);
    return s ? *s : empty;
}

long long StoreValue::asNumber() const {
    const long long* n = std::get_if<long long>(&m_value);
    return n ? *n : 0;
}

std::ostream& operator<<(std::ostream& os, const StoreValue& v) {
    if (v.isNumber()) return os << v.asNumber();
    return os << '"' << v.asText() << '"';
}

namespace {

struct Parsed {
    bool ok = false;      // the whole text is a decimal number
    long long whole = 0;  // its value cut toward zero, clamped to 64 bits
    bool exact = false;   // no non-zero fraction and no clamping: equals `whole`
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

Parsed parseDecimal(const std::string& s) {
    Parsed out;
    size_t i = 0;
    size_t end = s.size();
    while (i < end && isBlank(s[i])) ++i;
    while (end > i && isBlank(s[end - 1])) --end;

    bool negative = false;
    if (i < end && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // Accumulate as a negative number so LLONG_MIN itself fits.
    long long acc = 0;
    bool clamped = false;
    size_t digits = 0;
    for (; i < end && isDigit(s[i]); ++i, ++digits) {
        int d = s[i] - '0';
        // After clamping, the remaining digits are still walked, so a stray character behind them
        // is found and the text is refused.
        if (clamped) continue;
        // Tests for overflow before multiplying. Division cuts toward zero, so with d = 8 the
        // limit is -922337203685477580 and that acc still fits, giving LLONG_MIN; with d = 9 the
        // limit is one higher and the same acc clamps.
        if (acc < (LLONG_MIN + d) / 10) {
            clamped = true;
            continue;
        }
        acc = acc * 10 - d;
    }
    bool fractionNonZero = false;
    if (i < end && s[i] == '.') {
        ++i;
        for (; i < end && isDigit(s[i]); ++i, ++digits) {
            if (s[i] != '0') fractionNonZero = true;
        }
    }
    // Refuses "", "+" and "." for lack of digits and "12abc" for its tail; ".5" and "5." pass.
    if (digits == 0 || i != end) return out;

    out.ok = true;
    if (clamped) {
        out.whole = negative ? LLONG_MIN : LLONG_MAX;
    } else if (negative) {
        out.whole = acc;
    } else {
        // "9223372036854775808" without a minus ends exactly at LLONG_MIN, which cannot be
        // negated. It becomes LLONG_MAX and counts as clamped, so looseEquals() does not match it
        // to a stored LLONG_MAX.
        out.whole = acc == LLONG_MIN ? LLONG_MAX : -acc;
        clamped = acc == LLONG_MIN;
    }
    out.exact = !clamped && !fractionNonZero;
    return out;
}

}  // namespace

long long toWholeNumber(const std::optional<StoreValue>& v) {
    if (!v) return 0;
    if (v->isNumber()) return v->asNumber();
    Parsed p = parseDecimal(v->asText());
    return p.ok ? p.whole : 0;
}

bool looseEquals(const std::optional<StoreValue>& v, const std::string& text) {
    if (!v) return false;
    if (v->isText()) return v->asText() == text;
    Parsed p = parseDecimal(text);
    return p.ok && p.exact && p.whole == v->asNumber();
}

std::string toText(const std::optional<StoreValue>& v) {
    if (!v) return "";
    if (v->isText()) return v->asText();
    return std::to_string(v->asNumber());
}

}  // namespace rt
