#pragma once
// Placeholder for screen "CatSearch" until the screen is built: a way back to the menu.
#include "runtime/scene/Node.h"

namespace hc {

class MainController;

class CatSearch {
public:
    explicit CatSearch(MainController& mc) : m_mc(mc) {}
    void setupCatSearch();
    void checkScene(rt::Node& root);

private:
    MainController& m_mc;
};

}  // namespace hc
