#pragma once
// A value kept in a local store: a text or a whole number, and the store keeps
// which one it is (the text "0" is not the number 0), plus the loose readings the game uses.
#include <iosfwd>
#include <optional>
#include <string>
#include <variant>

namespace rt {

class StoreValue {
public:
    static StoreValue text(std::string s);
    static StoreValue number(long long n);

    bool isText() const { return std::holds_alternative<std::string>(m_value); }
    bool isNumber() const { return std::holds_alternative<long long>(m_value); }
    // Asking for the other kind gives "" or 0 rather than throwing: use the
    // loose readings below when the kind is not known.
    const std::string& asText() const;
    long long asNumber() const;

    // Exact: same kind and same value.
    bool operator==(const StoreValue& other) const { return m_value == other.m_value; }

private:
    explicit StoreValue(std::variant<std::string, long long> v) : m_value(std::move(v)) {}
    std::variant<std::string, long long> m_value;
};

// A text in quotes, a number bare: "0" and 0 (test failures and log lines).
std::ostream& operator<<(std::ostream& os, const StoreValue& v);

// Missing -> 0; a number -> itself; a text -> its decimal value after trimming
// blanks (optional sign, digits, optional fraction cut toward zero), clamped to
// 64 bits; any other text ("", "abc", "12abc", "null") -> 0.
long long toWholeNumber(const std::optional<StoreValue>& v);

// Missing -> false; a text equals only the same text; a number equals a text
// that reads fully as exactly that number ("1000" and " 1000.0 " equal 1000, "1000.5" does not).
bool looseEquals(const std::optional<StoreValue>& v, const std::string& text);

// Text for showing: missing -> ""; a text -> itself; a number -> its decimal text.
std::string toText(const std::optional<StoreValue>& v);

}  // namespace rt
