/*
 * Connects the buttons of the VK panel and its opener to their handlers, which show or hide the
 * panel, log out of VK, or open an address from the settings in the browser. Handlers that touch
 * menu objects get them through shownMenu at the time of the tap and leave them alone when it
 * gives none.
 */
#include "social/VkPanel.h"

#include "runtime/services/Device.h"
#include "shell/Wiring.h"
#include "social/ShownMenu.h"
#include "vkbridge/VK.h"

namespace hc {

void VkPanel::wireClose(MenuView& v, rt::Scope& visit) {
    hc::wire(visit, v.nastro->at("cl"), "fl_Moukvl1", [this] { fl_Moukvl1(); });
    hc::wire(visit, v.nastro->at("vk1"), "fl_Moukv1", [this] { fl_Moukv1(); });
}

void VkPanel::wireLinks(MenuView& v, rt::Scope& visit) {
    hc::wire(visit, v.nastro->at("ivk"), "fl_ClickToGoToWeb1", [this] { fl_ClickToGoToWeb1(); });
    hc::wire(visit, v.nastro->at("svk"), "fl_ClickToGoToWeb3", [this] { fl_ClickToGoToWeb3(); });
    hc::wire(visit, *v.nastr, "fl_ClickToGoToWeb3rr", [this] { fl_ClickToGoToWeb3rr(); });
}

void VkPanel::fl_ClickToGoToWeb3rr() {
    if (MenuView* v = shownMenu(m_mc)) v->nastro->show();
}

void VkPanel::fl_Moukvl1() {
    if (MenuView* v = shownMenu(m_mc)) v->nastro->hide();
}

void VkPanel::fl_Moukv1() {
    // The logout runs before the menu check, so it takes place even when there is no shown menu to
    // update.
    VK::logout();
    MenuView* v = shownMenu(m_mc);
    if (!v) return;
    // The shared store keeps a web profile: the next menu entry shows it again.
    v->nastro->hide();
    // The reverse of what Social::setupMenuSocial switches for a standing login; an object added
    // to one list belongs in the other too.
    v->nastr->hide();
    v->kfc->show();
    v->kvk->show();
    v->bb->hide();
    v->bb1->hide();
    v->bb3->hide();
    v->sou->hide();
}

void VkPanel::openPage(const std::string& url) {
    m_mc.platform().browser.open(url);
}

void VkPanel::fl_ClickToGoToWeb1() {
    openPage(m_mc.settings().communityUrl);
}

void VkPanel::fl_ClickToGoToWeb3() {
    openPage(m_mc.settings().gamesCatalogUrl);
}

}  // namespace hc
