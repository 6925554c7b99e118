/*
 * Checks the two kinds of store value, text and number, and the loose rules for reading one as the
 * other. StoreValue itself compares strictly and converts nothing; the free functions
 * toWholeNumber, looseEquals and toText do the converting and also accept a missing value. Tables
 * of cases pin down the edges: blanks, signs, fractions, stray characters and the limits of long
 * long.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "runtime/store/StoreValue.h"

using rt::StoreValue;

namespace {
// Wrapped in optional so that the tables can list values side by side with std::nullopt, the
// missing value.
std::optional<StoreValue> text(const std::string& s) { return StoreValue::text(s); }
std::optional<StoreValue> number(long long n) { return StoreValue::number(n); }
}  // namespace

TEST(StoreValue, KindIsPartOfTheValue) {
    EXPECT_FALSE(StoreValue::text("0") == StoreValue::number(0));
    EXPECT_TRUE(StoreValue::text("0") == StoreValue::text("0"));
    EXPECT_TRUE(StoreValue::number(7) == StoreValue::number(7));
    // Asking for the other kind is harmless.
    EXPECT_EQ(StoreValue::number(7).asText(), "");
    // Gives 0 and not 7, because asNumber does not parse text; that is the work of toWholeNumber.
    EXPECT_EQ(StoreValue::text("7").asNumber(), 0);
}

TEST(StoreValue, ToWholeNumberReadsLoosely) {
    struct Case {
        std::optional<StoreValue> value;
        long long expected;
    };
    // Blanks around the number and a leading sign are accepted, and a fraction is cut toward zero,
    // so "-3.9" gives -3. Any other character makes the whole text 0: "12abc" is not read as 12.
    // Numbers out of range are clamped, as with 9223372036854775808, one more than LLONG_MAX.
    const Case cases[] = {
        {std::nullopt, 0},
        {number(-42), -42},
        {text("3"), 3},
        {text("  17\t\n"), 17},
        {text("+5"), 5},
        {text("-2"), -2},
        {text("3.9"), 3},
        {text("-3.9"), -3},
        {text("-0.5"), 0},
        {text(".5"), 0},
        {text("4."), 4},
        {text("007"), 7},
        {text(""), 0},
        {text("   "), 0},
        {text("abc"), 0},
        {text("12abc"), 0},
        {text("1 2"), 0},
        {text("null"), 0},
        {text("."), 0},
        {text("-"), 0},
        {text("1e3"), 0},
        {text("0x10"), 0},
        {text("1.2.3"), 0},
        {text("9223372036854775807"), LLONG_MAX},
        {text("-9223372036854775808"), LLONG_MIN},
        {text("9223372036854775808"), LLONG_MAX},
        {text("99999999999999999999999"), LLONG_MAX},
        {text("-99999999999999999999999.7"), LLONG_MIN},
    };
    for (const Case& c : cases) {
        // A missing value is spelled out, since toText would show it as an empty string, just like
        // empty text.
        EXPECT_EQ(rt::toWholeNumber(c.value), c.expected) << "value: " << (c.value ? rt::toText(c.value) : "missing");
    }
}

TEST(StoreValue, LooseEqualsMatchesTextExactlyAndNumbersByValue) {
    struct Case {
        std::optional<StoreValue> value;
        std::string text;
        bool equal;
    };
    // Text must match character for character, so "01" is not "1". For a number the other side is
    // parsed, but more strictly than by toWholeNumber: "1000.5" is not cut to 1000, and "" or
    // "abc" does not equal 0. A missing value equals nothing, not even "".
    const Case cases[] = {
        {std::nullopt, "", false},
        {std::nullopt, "0", false},
        {text("1"), "1", true},
        {text("01"), "1", false},
        {text(" 1"), "1", false},
        {text("null"), "null", true},
        {number(1000), "1000", true},
        {number(1000), " 1000 ", true},
        {number(1000), "1000.0", true},
        {number(1000), "1000.5", false},
        {number(1000), "1000abc", false},
        {number(0), "", false},
        {number(0), "abc", false},
        {number(0), "-0", true},
        {number(-3), "-3", true},
        {number(LLONG_MAX), "9223372036854775807", true},
        // Clamping must not make a larger number equal the largest one.
        {number(LLONG_MAX), "9223372036854775808", false},
        {number(LLONG_MIN), "-9223372036854775808", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rt::looseEquals(c.value, c.text), c.equal)
            << "value: " << (c.value ? rt::toText(c.value) : "missing") << " text: '" << c.text << "'";
    }
}

TEST(StoreValue, ToTextShowsNumbersInDecimal) {
    EXPECT_EQ(rt::toText(std::nullopt), "");
    EXPECT_EQ(rt::toText(number(-12)), "-12");
    EXPECT_EQ(rt::toText(text("3")), "3");
}
