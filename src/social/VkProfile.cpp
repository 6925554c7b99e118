#include "social/VkProfile.h"

#include <optional>
#include <string>

#include "shell/Wiring.h"
#include "social/ShownMenu.h"
#include "social/SocialTexts.h"
#include "vkbridge/VK.h"

namespace hc {
namespace {

// A VK id in decimal digits: a whole JSON number, or a text of digits.
std::optional<std::string> idText(const nlohmann::json& id) {
    if (id.is_number_unsigned()) return std::to_string(id.get<unsigned long long>());
    if (id.is_number_integer()) return std::to_string(id.get<long long>());
    if (id.is_string()) {
        const std::string& s = id.get_ref<const std::string&>();
        if (s.empty() || s.size() > 20 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        return s;
    }
    return std::nullopt;
}

const std::string* textOf(const nlohmann::json& user, const char* field) {
    auto it = user.find(field);
    return it != user.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

}  // namespace

void VkProfile::wire(MenuView& v, rt::Scope& visit) {
    hc::wire(visit, *v.kvk, "fl_Mouk", [this] { fl_Mouk(); });
}

void VkProfile::fl_Mouk() {
    try {
        VK::login(Scope::NOTIFY, Scope::FRIENDS, Scope::WALL, Scope::GROUPS, Scope::NOHTTPS);
    } catch (const VKError&) {
        return;
    }
    // A login that VK completes later reaches the menu on its next activation.
    if (!VK::isLoggedIn()) return;
    MenuView* v = shownMenu(m_mc);
    if (!v) return;
    v->nastr->show();
    prof();
    v->kfc->hide();
    v->bb->show();
    v->bb1->show();
    v->bb3->show();
    v->sou->show();
    v->kvk->hide();
}

void VkProfile::prof() {
    VK::api("users.get", {{"fields", social::ProfileFields}},
            m_life.guard([this](const nlohmann::json& answer) { showProfile(answer); }));
}

void VkProfile::showProfile(const nlohmann::json& answer) {
    MenuView* v = shownMenu(m_mc);
    if (!v || !answer.is_object()) return;
    auto response = answer.find("response");
    if (response == answer.end() || !response->is_array() || response->empty()) return;
    const nlohmann::json& user = response->front();
    // Not a user: as a failed request, the profile keeps what it shows.
    if (!user.is_object()) return;
    // Each field that came in its form fills its object; one that did not
    // leaves its object as it was.
    if (auto id = user.find("id"); id != user.end())
        if (auto digits = idText(*id)) v->bb1->setText(*digits);
    if (const std::string* first = textOf(user, "first_name")) v->bb->setText(*first);
    if (const std::string* last = textOf(user, "last_name")) v->bb3->setText(*last);
    if (const std::string* photo = textOf(user, "photo_100")) v->user_photoz->setSource(*photo);
    v->bb->show();
    v->bb1->show();
    v->sou->show();
    v->bb3->show();
}

}  // namespace hc
