// The clicker's number rules: amounts held to 32 bits, loose store readings,
// income sums that cannot wrap, and the tree's look at each progress boundary.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <random>

#include "../support/TempDir.h"
#include "minigames/Amount.h"
#include "minigames/ClickerShop.h"
#include "runtime/store/StoreManager.h"

using hc::Amount;

namespace {
constexpr Amount Max = INT32_MAX;
constexpr Amount Min = INT32_MIN;

class ClickerIncome : public ::testing::Test {
protected:
    void SetUp() override {
        m_stores.emplace(m_dir.path());
        store = m_stores->open("myVars");
    }
    void TearDown() override {
        store.reset();
        m_stores.reset();
    }
    std::shared_ptr<rt::LocalStore> store;

private:
    // Other builds may run this same test at the same time: a folder of its own.
    hctest::TempDir m_dir{"hc-clicker-rules-"};
    std::optional<rt::StoreManager> m_stores;
};
}  // namespace

TEST(ClickerAmount, SumsStopAtTheEndsOfTheRange) {
    struct Case {
        Amount a;
        long long b;
        Amount expected;
    };
    const Case cases[] = {
        {100, -50, 50},
        {Max - 5, 10, Max},
        {Max, 1, Max},
        {Min + 5, -10, Min},
        {0, LLONG_MAX, Max},
        {-1, LLONG_MIN, Min},
        {Max, LLONG_MAX, Max},
        // A large addend whose true sum lies inside the range is not clipped first.
        {Min, 2147483653LL, 5},
        {Max, -4294967295LL, Min},
    };
    for (const Case& c : cases) EXPECT_EQ(hc::addAmount(c.a, c.b), c.expected) << c.a << " + " << c.b;
}

TEST(ClickerAmount, StoreValuesReadLooselyWithinTheRange) {
    struct Case {
        std::optional<rt::StoreValue> value;
        Amount expected;
    };
    const Case cases[] = {
        {std::nullopt, 0},
        {rt::StoreValue::text("abc"), 0},
        {rt::StoreValue::text("12abc"), 0},
        {rt::StoreValue::text(""), 0},
        {rt::StoreValue::text(" 42 "), 42},
        {rt::StoreValue::text("3.9"), 3},
        {rt::StoreValue::text("-50"), -50},
        {rt::StoreValue::number(7), 7},
        {rt::StoreValue::text("99999999999"), Max},
        {rt::StoreValue::text("-99999999999"), Min},
        {rt::StoreValue::number(LLONG_MAX), Max},
    };
    for (const Case& c : cases) {
        std::string shown = c.value ? rt::toText(c.value) : "(missing)";
        EXPECT_EQ(hc::amountOf(c.value), c.expected) << shown;
    }
}

TEST_F(ClickerIncome, HugeLevelsHoldAtTheLargestAmount) {
    store->set("var2", rt::StoreValue::text("3"));
    store->set("var4", rt::StoreValue::number(2));
    store->set("var6", rt::StoreValue::text("not a level"));
    EXPECT_EQ(hc::weightedSum(*store, hc::IncomeWeights, 6), 2 * 3 + 15 * 2);
    // 330 x the largest level is far past 32 bits; so is the sum of all six.
    for (const char* k : {"var2", "var3", "var4", "var5", "var6", "var7"}) store->set(k, rt::StoreValue::number(Max));
    EXPECT_EQ(hc::weightedSum(*store, hc::IncomeWeights, 6), Max);
    for (const char* k : {"var2", "var3", "var4", "var5", "var6", "var7"}) store->set(k, rt::StoreValue::number(Min));
    EXPECT_EQ(hc::weightedSum(*store, hc::IncomeWeights, 6), Min);
}

TEST(ClickerTree, LookChangesJustPastEachBoundary) {
    struct Case {
        long long progress;
        int frame;
    };
    const Case cases[] = {{-7, 1}, {0, 1},   {1, 1},   {5, 1},   {6, 2},   {50, 2},
                          {51, 3}, {100, 3}, {101, 4}, {150, 4}, {151, 5}, {Max, 5}};
    for (const Case& c : cases) EXPECT_EQ(hc::elkaFrameFor(c.progress), c.frame) << "progress " << c.progress;
}
