#pragma once
// Sign-in (web and VK), the profile on the menu, the VK panel and the friends
// list: the menu's social corner.
namespace hc {

class MainController;

class Social {
public:
    explicit Social(MainController& mc) : m_mc(mc) {}
    // Menu set-up steps that belong here, in the menu's order.
    void initVk();
    void restoreWebProfile();
    void setupMenuSocial();
    bool vkLoggedIn();
    void prof();

private:
    MainController& m_mc;
};

}  // namespace hc
