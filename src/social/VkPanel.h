#pragma once
// The VK panel nastro: opening and closing it, the VK logout, and the two
// pages it opens in the system browser.
#include <string>

namespace rt {
class Scope;
}

namespace hc {

class MainController;
struct MenuView;

class VkPanel {
public:
    explicit VkPanel(MainController& mc) : m_mc(mc) {}
    void wireClose(MenuView& v, rt::Scope& visit);  // cl and vk1 of nastro
    void wireLinks(MenuView& v, rt::Scope& visit);  // ivk and svk of nastro, nastr

    void fl_ClickToGoToWeb3rr();
    void fl_Moukvl1();
    void fl_Moukv1();
    void fl_ClickToGoToWeb1();
    void fl_ClickToGoToWeb3();

private:
    void openPage(const std::string& url);
    MainController& m_mc;
};

}  // namespace hc
