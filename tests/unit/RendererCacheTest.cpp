#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/scene/Renderer.h"
#include "runtime/scene/TextNode.h"

namespace {

std::unique_ptr<rt::Node> wheel() {
    auto group = std::make_unique<rt::Node>("koleso");
    group->setX(300);
    group->setY(200);
    for (int i = 0; i < 4; ++i) {
        auto sector = std::make_unique<rt::Node>("s" + std::to_string(i));
        sector->setRotation(i * 22.5);
        sector->setBaseSize(120, 30);
        sector->setFill(rt::Color{uint8_t(60 * i), 200, 90, 255});
        group->addChild(std::move(sector));
    }
    return group;
}

// Drawn through a picture of its own, an edge pixel may round one step apart.
bool samePixels(const rt::Bitmap& a, const rt::Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (size_t i = 0; i < size_t(a.width()) * a.height() * 4; ++i)
        if (std::abs(int(a.data()[i]) - int(b.data()[i])) > 2) return false;
    return true;
}

}  // namespace

TEST(RendererCache, ACachedGroupLooksTheSameAndFollowsChanges) {
    rt::Renderer renderer{"."};
    auto plain = wheel();
    auto cached = wheel();
    cached->setCacheAsBitmap(true);
    auto drawBoth = [&](rt::Bitmap& a, rt::Bitmap& b) {
        a.fill({10, 20, 30, 255});
        b.fill({10, 20, 30, 255});
        renderer.draw(*plain, a, rt::Matrix());
        renderer.draw(*cached, b, rt::Matrix());
    };
    rt::Bitmap a(960, 540), b(960, 540);
    drawBoth(a, b);
    EXPECT_TRUE(samePixels(a, b));
    drawBoth(a, b);  // from the cache this time
    EXPECT_TRUE(samePixels(a, b));
    for (auto* group : {plain.get(), cached.get()}) {
        group->children()[2]->setRotation(80);
        group->children()[1]->hide();
    }
    drawBoth(a, b);
    EXPECT_TRUE(samePixels(a, b));
    for (auto* group : {plain.get(), cached.get()}) group->setX(310);
    drawBoth(a, b);
    EXPECT_TRUE(samePixels(a, b));
}
