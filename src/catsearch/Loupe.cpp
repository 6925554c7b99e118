#include "catsearch/Loupe.h"

#include "catsearch/CatSearchView.h"
#include "catsearch/LensMap.h"
#include "runtime/Runtime.h"
#include "shell/MainController.h"

namespace hc {

namespace {
constexpr const char* OnFrameName = "onFramezzz";
constexpr rt::Color MidGreyClear{128, 128, 128, 0};

// The lens never changes, so every visit's lens picture shares one bitmap.
std::shared_ptr<rt::Bitmap> lensBitmap() {
    static const std::shared_ptr<rt::Bitmap> lens = makeLensPicture();
    return lens;
}
}  // namespace

void Loupe::createCountdown(CatSearchView& view) {
    m_view = &view;
    // A lens of an earlier visit is gone with that visit's picture.
    m_attached = false;
    fl_CountDownTimerInstance777 = m_visit.timer(m_mc.runtime().scheduler(), 1000, 0, "fl_CountDownTimerHandler777",
                                                 [this] { fl_CountDownTimerHandler777(); });
    inc = 7;
}

void Loupe::leave() {
    m_visit.clear();
    m_view = nullptr;
}

void Loupe::createDrawingObjects() {
    const int w = rt::Runtime::StageWidth, h = rt::Runtime::StageHeight;
    the_image = std::make_shared<rt::Bitmap>(w, h, MidGreyClear);
    auto view = std::make_unique<rt::BitmapView>("the_bitmap");
    // The snapshot only shows; taps go through it to the picture and the cat beneath.
    view->setMouseEnabled(false);
    the_bitmap = view.get();
    m_detached = std::move(view);
    the_displace = std::make_unique<rt::BitmapView>("the_displace");
    the_displace->setBitmap(lensBitmap());
    starting_point = rt::Point{0, 0};
    displacement_map = std::make_shared<rt::Bitmap>(LensSize, LensSize, MidGreyClear);
    displacement_filter = rt::DisplacementMapFilter{};
    displacement_filter.map = displacement_map;
    displacement_filter.mapPoint = starting_point;
    displacement_filter.componentX = rt::Channel::Red;
    displacement_filter.componentY = rt::Channel::Green;
    displacement_filter.scaleX = 50;
    displacement_filter.scaleY = 50;
    displacement_filter.mode = rt::DisplacementMode::Color;
    displacement_filter.substitute = rt::Color{0, 0, 0, 255};
}

void Loupe::begin() {
    if (!m_view || !the_image) return;
    // Already running: it goes on at its own pace.
    fl_CountDownTimerInstance777->start();
    inc = 7;
    m_view->secc->show();
    m_view->secc->setText("7");
    // The picture as shown at the stage origin, over what the snapshot held.
    m_mc.runtime().renderer().draw(*m_view->qwer, *the_image, rt::Matrix());
    startDisplace();
}

void Loupe::startDisplace() {
    rt::Node& qwer = *m_view->qwer;
    the_bitmap->setBitmap(the_image);
    m_mc.runtime().renderer().draw(*the_displace, *displacement_map, rt::Matrix());
    the_bitmap->setX(0);
    the_bitmap->setY(0);
    if (m_attached) {
        // Added again it goes on top, as an add of a present child does.
        if (qwer.children().back().get() != the_bitmap) m_detached = qwer.removeChild(*the_bitmap);
    }
    if (m_detached) qwer.addChild(std::move(m_detached));
    m_attached = true;
    m_visit.listen(m_mc.runtime().stage(), rt::EventType::EnterFrame, OnFrameName, [this](rt::Event&) { onFramezzz(); });
}

void Loupe::onFramezzz() {
    if (!m_attached) return;
    const rt::Point p = m_mc.runtime().stage().pointer();
    // Half the lens map: the lens is centred on the pointer over a picture at the origin.
    starting_point = rt::Point{p.x - LensSize / 2.0, p.y - LensSize / 2.0};
    displacement_filter.mapPoint = starting_point;
    the_bitmap->setFilter(displacement_filter);
}

void Loupe::fl_CountDownTimerHandler777() {
    --inc;
    if (m_view) m_view->secc->setText(std::to_string(inc));
    if (inc <= 0) endLoupe();
}

void Loupe::endLoupe() {
    if (!m_attached) return;
    fl_CountDownTimerInstance777->stop();
    m_mc.runtime().stage().removeListener(rt::EventType::EnterFrame, OnFrameName);
    if (the_bitmap->parent()) m_detached = the_bitmap->parent()->removeChild(*the_bitmap);
    m_attached = false;
    m_view->secc->hide();
}

}  // namespace hc
