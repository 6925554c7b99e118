#include "social/Friends.h"

#include "runtime/scene/TextNode.h"
#include "runtime/scene/Views.h"
#include "runtime/services/ExtensionJson.h"
#include "shell/Wiring.h"
#include "social/FriendsAnswer.h"
#include "social/ShownMenu.h"
#include "social/SocialTexts.h"
#include "vkbridge/VK.h"

namespace hc {
namespace {

// The four slots of the sub-panel oo: one table, the objects and handler of each.
struct Slot {
    const char* photo;    // image view
    const char* name;     // text
    const char* invite;   // control
    const char* handler;  // its handler
};
constexpr std::array<Slot, Friends::SlotCount> Slots = {{
    {"us1", "i1", "p1", "flp1"},
    {"us2", "i2", "p2", "flp2"},
    {"us3", "i3", "p3", "flp3"},
    {"us4", "i4", "p4", "flp4"},
}};

}  // namespace

void Friends::reset() {
    myid.clear();
    myf.clear();
    myl.clear();
    myph.clear();
    gg = {0, 1, 2, 3};
    flfl = 0;
}

void Friends::wireFetch(MenuView& v, rt::Scope& visit) {
    hc::wire(visit, v.nastro->at("pd"), "fl_ClickToGoToWeb1o", [this] { fl_ClickToGoToWeb1o(); });
}

void Friends::wireSlots(MenuView& v, rt::Scope& visit) {
    for (int k = 0; k < SlotCount; ++k)
        hc::wire(visit, v.oo->at(Slots[k].invite), Slots[k].handler, [this, k] { flp(k); });
}

void Friends::wireRequest(MenuView& v, rt::Scope& visit) {
    hc::wire(visit, *v.nau, "flp4u", [this] { flp4u(); });
}

void Friends::wirePagers(MenuView& v, rt::Scope& visit) {
    hc::wire(visit, v.oo->at("pr"), "fl_31Mo1useClickHandle7r319", [this] { fl_31Mo1useClickHandle7r319(); });
    hc::wire(visit, v.oo->at("lv"), "fl_31Mo1useClickHandle7rv319", [this] { fl_31Mo1useClickHandle7rv319(); });
}

void Friends::fl_ClickToGoToWeb1o() {
    // One request a visit, also when it failed or has no answer yet.
    if (flfl != 0) return;
    nlohmann::json params = {
        {"extended", "1"}, {"count", "20"}, {"fields", social::FriendsFields}, {"offset", "0"}, {"type", "invite"}};
    VK::api(
        "apps.getFriendsList", params, m_life.guard([this](const nlohmann::json& a) { callback1(a); }),
        m_life.guard([this](const nlohmann::json& a) { callback3(a); }));
    flfl = 1;
}

void Friends::fl_31Mo1useClickHandle7r319() {
    if (MenuView* v = shownMenu(m_mc)) v->tte1->setText(joinIds(myid));
    fli1();
}

void Friends::fl_31Mo1useClickHandle7rv319() {
    if (MenuView* v = shownMenu(m_mc)) v->tte1->setText(joinIds(myid));
    fli3();
}

void Friends::callback1(const nlohmann::json& answer) {
    // Away from the menu there is nothing to show it in; the next entry starts afresh.
    MenuView* v = shownMenu(m_mc);
    if (!v) return;
    // The answer goes through tte as HTML and is read back as its plain text.
    // Its texts are escaped so that this reading changes nothing: no name
    // can end the list early or add a friend of its own making.
    v->tte->setHtmlText(inertJson(answer));
    v->oo->show();
    const std::string plain = v->tte->text();
    // The cut: what is left is the object `response` held, while no item ends
    // with an object of its own.
    v->tte->setText(withoutFirst(plain, ResponseOpening));
    v->tte->setText(replacedFirst(v->tte->text(), "}}", "}"));
    // The friends appended, their ids listed, and the first page shown.
    if (!ReviverFunctionUpper()) return;
    v->tte1->setText(joinIds(myid));
    fli();
}

void Friends::callback3(const nlohmann::json& answer) {
    if (MenuView* v = shownMenu(m_mc)) v->tte->setHtmlText(rt::compactJson(answer));
}

bool Friends::ReviverFunctionUpper() {
    MenuView* v = shownMenu(m_mc);
    if (!v) return false;
    auto friends = reviveFriends(v->tte->text());
    if (!friends) return false;
    // Appended: only the menu's set-up empties the lists.
    for (FriendEntry& f : *friends) {
        myid.push_back(f.id);
        myf.push_back(std::move(f.firstName));
        myl.push_back(std::move(f.lastName));
        myph.push_back(std::move(f.photo));
    }
    return true;
}

void Friends::fillSlots() {
    MenuView* v = shownMenu(m_mc);
    if (!v) return;
    const long long count = static_cast<long long>(myid.size());
    for (int k = 0; k < SlotCount; ++k) {
        auto& photo = as<rt::ImageView>(v->oo->at(Slots[k].photo));
        auto& name = as<rt::TextNode>(v->oo->at(Slots[k].name));
        const long long at = gg[k];
        if (at >= 0 && at < count) {
            photo.setSource(myph[at]);
            idt[k] = myid[at];
            name.setText(myf[at] + " " + myl[at]);
        } else {
            // A list shorter than a page: the slot shows nobody and invites nobody.
            photo.setSource("");
            idt[k].reset();
            name.setText("");
        }
    }
}

void Friends::movePositions(long long by) {
    for (long long& position : gg) position += by;
}

void Friends::fli() {
    fillSlots();
    movePositions(4);
}

void Friends::fli1() {
    // Only to a full page: a last page of fewer than four is never shown.
    if (static_cast<long long>(myid.size()) <= gg[3]) return;
    fillSlots();
    movePositions(4);
}

void Friends::fli3() {
    if (gg[0] <= 4) return;
    movePositions(-8);
    fillSlots();
    movePositions(4);
}

void Friends::flp(int slot) {
    if (slot < 0 || slot >= SlotCount || !idt[slot]) return;
    nlohmann::json params = {{"user_id", *idt[slot]}, {"text", social::InviteText}, {"type", "invite"}};
    VK::api(
        "apps.sendRequest", params, m_life.guard([this](const nlohmann::json& a) { callbacks(a); }),
        m_life.guard([this](const nlohmann::json& a) { callbacks(a); }));
}

void Friends::flp4u() {
    nlohmann::json params = {{"user_id", m_run.idtt}, {"text", social::InviteText}, {"type", "request"}};
    VK::api(
        "apps.sendRequest", params, m_life.guard([this](const nlohmann::json& a) { callbacks7(a); }),
        m_life.guard([this](const nlohmann::json& a) { callbacks7(a); }));
}

void Friends::callbacks(const nlohmann::json&) {
    // Invitations are not reported, whatever the answer.
}

void Friends::callbacks7(const nlohmann::json& answer) {
    if (MenuView* v = shownMenu(m_mc)) v->tte3->setHtmlText(rt::compactJson(answer));
}

}  // namespace hc
