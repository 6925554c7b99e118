#pragma once
// The VK friends whom the game may invite: the list request, paging by four in
// the sub-panel oo of nastro, the invitations, and the request to the fixed
// recipient.
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "runtime/time/Scope.h"

namespace hc {

class MainController;
struct MenuView;
struct RunState;

class Friends {
public:
    static constexpr int SlotCount = 4;

    Friends(MainController& mc, RunState& run) : m_mc(mc), m_run(run) {}

    // The menu entry's reset: no list, first positions, no request yet.
    void reset();
    void wireFetch(MenuView& v, rt::Scope& visit);    // pd of nastro
    void wireSlots(MenuView& v, rt::Scope& visit);    // p1 to p4 of oo
    void wireRequest(MenuView& v, rt::Scope& visit);  // nau
    void wirePagers(MenuView& v, rt::Scope& visit);   // pr and lv of oo

    void fl_ClickToGoToWeb1o();
    void fl_31Mo1useClickHandle7r319();
    void fl_31Mo1useClickHandle7rv319();
    void callback1(const nlohmann::json& answer);
    void callback3(const nlohmann::json& answer);
    // Appends the friends of tte's plain text; false when it is no list.
    bool ReviverFunctionUpper();
    void fli();
    void fli1();
    void fli3();
    // flp1 to flp4: the invitation of slot (0 to 3).
    void flp(int slot);
    void flp4u();
    void callbacks(const nlohmann::json& answer);
    void callbacks7(const nlohmann::json& answer);

    // Position i of the four lists is one friend, in the order of VK's answer.
    std::vector<long long> myid;
    std::vector<std::string> myf, myl, myph;
    // gg, gg1, gg2, gg3: the positions of slots 1 to 4, always gg + 0..3. Once
    // a page is shown they point at the page after it.
    std::array<long long, SlotCount> gg{0, 1, 2, 3};
    int flfl = 0;
    // idt1 to idt4: the friend last put into each slot; none for a slot that
    // got no friend (a list shorter than a page). Kept across menu visits.
    std::array<std::optional<long long>, SlotCount> idt;

private:
    void fillSlots();
    void movePositions(long long by);

    MainController& m_mc;
    RunState& m_run;
    // VK answers may come after the game went; they then change nothing.
    rt::Scope m_life;
};

}  // namespace hc
