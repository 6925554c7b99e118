/*
 * Checks which node a tap at a stage point reaches and in what order the listeners then run. The
 * fixture nests target in place in picture and lets the outer and inner ones write
 * "listener<target" to a shared log, so the log shows the whole route. Tests change one property
 * of the tree, tap (170, 170), which lies inside all three boxes, and compare the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/scene/Stage.h"

namespace {

// The position is relative to the parent, which takes ownership; the returned reference points at
// the node inside the tree.
rt::Node& box(rt::Node& parent, const std::string& name, double x, double y, double w, double h) {
    auto n = std::make_unique<rt::Node>(name);
    n->setX(x);
    n->setY(y);
    n->setBaseSize(w, h);
    n->setFill(rt::Color{255, 0, 0, 255});
    return parent.addChild(std::move(n));
}

struct TapFixture : ::testing::Test {
    rt::Stage stage{960, 540};
    std::vector<std::string> log;
    rt::Node* picture = nullptr;
    rt::Node* place = nullptr;
    rt::Node* target = nullptr;

    void SetUp() override {
        auto& root = stage.setScreen(std::make_unique<rt::Node>(""));
        // In stage coordinates picture covers 100 to 500 by 100 to 400, while place and target
        // both cover 150 to 190 each way. Place gets no listener, so it is missing from the
        // expected routes.
        picture = &box(root, "qwer", 100, 100, 400, 300);
        place = &box(*picture, "q1", 50, 50, 40, 40);
        target = &box(*place, "qq", 0, 0, 40, 40);
        listen(*picture);
        listen(*target);
    }
    void listen(rt::Node& n) {
        n.addListener(rt::EventType::Tap, "log", [this, &n](rt::Event& e) {
            log.push_back(n.name() + "<" + static_cast<rt::Node*>(e.target())->name());
        });
    }
};

}  // namespace

TEST_F(TapFixture, DeepestHitFirstThenEachAncestorThatListens) {
    stage.tap({170, 170});
    EXPECT_EQ(log, (std::vector<std::string>{"qq<qq", "qwer<qq"}));
}

TEST_F(TapFixture, HiddenObjectsAreSkippedAndTheTapFallsToWhatIsBelow) {
    // Hiding place takes its child target out of the search too, so picture itself becomes the
    // target.
    place->hide();
    stage.tap({170, 170});
    EXPECT_EQ(log, (std::vector<std::string>{"qwer<qwer"}));
}

TEST_F(TapFixture, ATransparentObjectStillTakesTaps) {
    target->setAlpha(0);
    stage.tap({170, 170});
    EXPECT_EQ(log.front(), "qq<qq");
}

TEST_F(TapFixture, AnObjectThatTakesNoTapsLetsThemThrough) {
    // Added last, this lies above place and covers the whole picture, so it would take the tap if
    // it were enabled.
    auto& cover = box(*picture, "the_bitmap", 0, 0, 400, 300);
    cover.setMouseEnabled(false);
    stage.tap({170, 170});
    EXPECT_EQ(log.front(), "qq<qq");
}

TEST_F(TapFixture, TheTopmostChildWins) {
    // Covers 140 to 240 on the stage. Place and target lie beneath it but are not its ancestors,
    // so they get nothing.
    auto& over = box(*picture, "over", 40, 40, 100, 100);
    listen(over);
    stage.tap({170, 170});
    EXPECT_EQ(log, (std::vector<std::string>{"over<over", "qwer<over"}));
}

TEST_F(TapFixture, AHandlerThatChangesTheScreenEndsTheRouteSafely) {
    // Runs after the "log" listener on the same node, which is why qq is still recorded.
    target->addListener(rt::EventType::Tap, "leave", [this](rt::Event&) {
        stage.setScreen(std::make_unique<rt::Node>(""));
    });
    stage.tap({170, 170});
    // The old screen waits for the sweep; its listeners above the target no longer run.
    EXPECT_EQ(log, (std::vector<std::string>{"qq<qq"}));
    stage.sweep();
    // The new screen has no listeners, so the log keeps its one entry.
    stage.tap({170, 170});
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(TapFixture, TwoTapsInOneFrameAreTwoDeliveries) {
    stage.tap({170, 170});
    stage.tap({300, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"qq<qq", "qwer<qq", "qwer<qwer"}));
}

TEST(StageFrame, ARotatedObjectIsHitWhereItIsDrawn) {
    rt::Stage stage{960, 540};
    auto& root = stage.setScreen(std::make_unique<rt::Node>(""));
    auto& arm = box(root, "arm", 200, 200, 100, 10);
    // The box now spans x 190 to 200 and y 200 to 300. The second point would hit it only if it
    // were unrotated.
    arm.setRotation(90);  // now points down from (200, 200)
    EXPECT_EQ(stage.hitTest({195, 250}), &arm);
    EXPECT_EQ(stage.hitTest({250, 205}), nullptr);
}

TEST_F(TapFixture, StoppingPropagationEndsTheRouteAtThatObject) {
    target->addListener(rt::EventType::Tap, "stop", [](rt::Event& e) { e.stopPropagation(); });
    stage.tap({170, 170});
    EXPECT_EQ(log, (std::vector<std::string>{"qq<qq"}));
}

TEST_F(TapFixture, ABoxTakesItsLeftAndTopEdgesButNotItsRightAndBottom) {
    // qq covers stage x and y from 150 up to, not including, 190; a miss falls to qwer.
    struct Case {
        const char* where;
        rt::Point p;
        const char* first;
    };
    for (Case c : {Case{"top-left corner", {150, 150}, "qq<qq"}, Case{"just inside the right", {189.5, 170}, "qq<qq"},
                   Case{"right edge", {190, 170}, "qwer<qwer"}, Case{"bottom edge", {170, 190}, "qwer<qwer"},
                   Case{"just left of it", {149.5, 170}, "qwer<qwer"}}) {
        log.clear();
        stage.tap(c.p);
        // Calling front() on an empty log is undefined, so the case stops here first.
        ASSERT_FALSE(log.empty()) << c.where;
        EXPECT_EQ(log.front(), c.first) << c.where;
    }
}
