#pragma once
// The wheel's exchange counter: ten of one collectible buy one hint. Each
// button takes from the counter given here (p2/p3 and p6/p7 take crosswise).
namespace hc {

struct ExchangeRow {
    const char* button;
    const char* handler;
    const char* counter;
};

inline constexpr ExchangeRow Exchanges[] = {
    {"p1", "spin1", "b1"},    {"p2", "spin2", "b3"},     {"p3", "spin23", "b2"},     {"p4", "spin234", "b4"},
    {"p5", "spin2345", "b5"}, {"p6", "spin23457", "b7"}, {"p7", "spin234577", "b6"}, {"p8", "spin2345778", "b8"},
};

inline constexpr int ExchangePrice = 10;

}  // namespace hc
