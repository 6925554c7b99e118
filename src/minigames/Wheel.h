#pragma once
// Placeholder for screen "Wheel" until the screen is built: a way back to the menu.
#include "runtime/scene/Node.h"

namespace hc {

class MainController;

class Wheel {
public:
    explicit Wheel(MainController& mc) : m_mc(mc) {}
    void setupWheel();
    void checkScene(rt::Node& root);

private:
    MainController& m_mc;
};

}  // namespace hc
