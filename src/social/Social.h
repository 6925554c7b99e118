#pragma once
// Sign-in (web and VK), the profile on the menu, the VK panel and the friends
// list: the menu's social corner, one part object per concern.
#include <memory>

namespace hc {

class MainController;
class WebSignIn;
class VkProfile;
class VkPanel;
class Friends;

class Social {
public:
    explicit Social(MainController& mc);
    ~Social();

    // Menu set-up steps that belong here, in the menu's order.
    void initVk();             // step 3
    void restoreWebProfile();  // step 7
    void setupMenuSocial();    // steps 10 to 14
    bool vkLoggedIn();
    void prof();

    WebSignIn& webSignIn() { return *m_webSignIn; }
    VkProfile& vkProfile() { return *m_vkProfile; }
    VkPanel& vkPanel() { return *m_vkPanel; }
    Friends& friends() { return *m_friends; }

private:
    MainController& m_mc;
    std::unique_ptr<WebSignIn> m_webSignIn;
    std::unique_ptr<VkProfile> m_vkProfile;
    std::unique_ptr<VkPanel> m_vkPanel;
    std::unique_ptr<Friends> m_friends;
};

}  // namespace hc
