#pragma once
// Screen 4: the help pages, one page per frame of `uoo`, with paging and a way back.
#include "runtime/scene/Node.h"

namespace hc {

class MainController;

class Help {
public:
    explicit Help(MainController& mc) : m_mc(mc) {}
    void setupHelp();
    void checkScene(rt::Node& root);

private:
    MainController& m_mc;
};

}  // namespace hc
