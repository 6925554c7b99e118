#pragma once
// Sign-in (web and VK), the profile on the menu, the VK panel and the friends
// list: the menu's social corner, one part object per concern.
#include <memory>

namespace rt {
class Scope;
}

namespace hc {

class MainController;
struct RunState;
class WebSignIn;
class VkProfile;
class VkPanel;
class Friends;

class Social {
public:
    Social(MainController& mc, RunState& run);
    ~Social();

    // The menu set-up's steps that belong here, in the menu's order: the VK
    // bridge first, the stored web profile after the defaults, then the
    // sign-in buttons, the VK panel and the friends list, wired for the menu's `visit`.
    void initVk();
    void restoreWebProfile();
    void setupMenuSocial(rt::Scope& visit);
    bool vkLoggedIn();
    void prof();

    WebSignIn& webSignIn() { return *m_webSignIn; }
    VkProfile& vkProfile() { return *m_vkProfile; }
    VkPanel& vkPanel() { return *m_vkPanel; }
    Friends& friends() { return *m_friends; }

private:
    MainController& m_mc;
    RunState& m_run;
    std::unique_ptr<WebSignIn> m_webSignIn;
    std::unique_ptr<VkProfile> m_vkProfile;
    std::unique_ptr<VkPanel> m_vkPanel;
    std::unique_ptr<Friends> m_friends;
};

}  // namespace hc
