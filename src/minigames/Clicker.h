#pragma once
// Placeholder for screen "Clicker" until the screen is built: a way back to the menu.
#include "runtime/scene/Node.h"

namespace hc {

class MainController;

class Clicker {
public:
    explicit Clicker(MainController& mc) : m_mc(mc) {}
    void setupClicker();
    void checkScene(rt::Node& root);

private:
    MainController& m_mc;
};

}  // namespace hc
