#pragma once
// The real game in the test's own process, headless, brought to the cat search
// screen: taps on objects by path, scripted draws and a hand-stepped clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../support/InProcessGame.h"
#include "../support/TempDir.h"
#include "catsearch/CatSearch.h"
#include "runtime/backend/headless/HeadlessPlatform.h"
#include "runtime/scene/TextNode.h"
#include "shell/MainController.h"
#include "shell/SharedStore.h"
#include "shell/Wiring.h"
#include "vkbridge/VK.h"

namespace hctest {

class CatSearchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        headless = makeHeadless(m_dir);
        mc = startGame(*headless);
        advance(1600);
    }
    void TearDown() override {
        mc.reset();
        headless.reset();
    }

    // From the menu to screen 5, as the player goes.
    void enter() {
        tap("igrap");
        tap("igra/kot1");
        ASSERT_EQ(mc->currentScreen(), hc::ScreenId::CatSearch);
    }
    // Enters and starts; the first cat is place `firstIndex` + 1.
    void play(bool english = false, int firstIndex = 0) {
        enter();
        draw(firstIndex);
        tap(english ? "zzzz" : "zzz");
    }

    hc::CatSearch& cs() { return mc->catSearch(); }
    hc::CatSearchView& view() { return *cs().view(); }
    rt::Node& node(const std::string& path) { return mc->screen().at(path); }
    std::string text(const std::string& path) { return hc::as<rt::TextNode>(node(path)).text(); }
    bool shown(const std::string& path) { return node(path).visible(); }
    rt::LocalStore& store() { return *mc->run().m7o77; }

    static rt::Point centreOf(rt::Node& n) {
        return n.worldMatrix().apply({-n.pivotX() + n.baseWidth() / 2, -n.pivotY() + n.baseHeight() / 2});
    }
    void tap(const std::string& path) { tapAt(centreOf(node(path))); }
    void tapAt(rt::Point p) { headless->runtime().stage().tap(p); }
    // A point of the picture that no hiding place and no panel covers.
    static rt::Point besideTheCats() { return {120, 500}; }
    void advance(double ms) { headless->advance(ms); }
    // Queues the next draw so that it lands on place index `index` (0..53).
    void draw(int index) { headless->random().queue((index + 0.5) / hc::HidingPlaceCount); }

    // Index of the place shown now, or -1.
    int shownIndex() {
        int found = -1;
        for (int i = 0; i < hc::HidingPlaceCount; ++i)
            if (view().places[i]->visible()) {
                EXPECT_EQ(found, -1) << "two cats shown";
                found = i;
            }
        return found;
    }
    // Finds the shown cat; the next draw lands on `next`.
    void findShown(int next) {
        int i = shownIndex();
        ASSERT_GE(i, 0);
        draw(next);
        tapAt(centreOf(*view().qq[i]));
    }
    // `count` finds of the places in order, the first shown being index `first`.
    void findInOrder(int count, int first = 0) {
        for (int k = 0; k < count; ++k) findShown((first + k + 1) % hc::HidingPlaceCount);
    }
    std::vector<std::string> calls() { return headless->calls().take(); }
    static bool has(const std::vector<std::string>& lines, const std::string& line) {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
    static int count(const std::vector<std::string>& lines, const std::string& line) {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }

    std::unique_ptr<rt::HeadlessPlatform> headless;
    std::unique_ptr<hc::MainController> mc;

private:
    TempDir m_temp{"hc-cats-"};
    const std::filesystem::path m_dir = m_temp.path();
};

}  // namespace hctest
