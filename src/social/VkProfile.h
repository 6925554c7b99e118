#pragma once
// The VK sign-in button and the VK profile on the menu ("users.get").
#include <nlohmann/json.hpp>

#include "runtime/time/Scope.h"

namespace hc {

class MainController;
struct MenuView;

class VkProfile {
public:
    explicit VkProfile(MainController& mc) : m_mc(mc) {}
    void wire(MenuView& v, rt::Scope& visit);  // kvk

    void fl_Mouk();
    // Asks VK for the profile; its answer fills bb, bb1, bb3 and the photo.
    void prof();

private:
    void showProfile(const nlohmann::json& answer);

    MainController& m_mc;
    // VK answers may come after the game went; they then change nothing.
    rt::Scope m_life;
};

}  // namespace hc
