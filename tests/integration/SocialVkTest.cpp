// The VK sign-in, the VK profile, the logout and the VK panel's links, played
// through the headless driver with its scripted VK extension.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DriverRun.h"

using hctest::DriverResult;
using hctest::runDriver;
using hctest::TempDir;

namespace {

// Goes before "start" in the scripts, so the extension is there when the game comes up.
const char* const WithVk = "vk-manufacturer Android\n";
// The complete expected call line. The permissions are one JSON list passed as a string, hence the
// escaped quotes; a changed or reordered permission fails the match.
const char* const Login = R"(vk login "[\"notify\",\"friends\",\"wall\",\"groups\",\"nohttps\"]")";
const char* const UsersGet = R"(vk apiCall "users.get" "{\"fields\":\"photo_100, first_name, last_name\"}")";
// Prints the lines expectProfileShown looks for, so a script must contain it before that check can
// pass.
const char* const ProfileGets = "get bb visible\nget bb1 visible\nget bb3 visible\nget sou visible\n";

// Compares whole lines, and each match adds 1. It shows that a call was made once, or not at all,
// which a look for its presence cannot.
int count(const DriverResult& r, const std::string& line) {
    int n = 0;
    for (const auto& l : r.lines) n += l == line;
    return n;
}

// The four objects appear and vanish together. The check does not see where in the output a line
// stands, so a script should print the four only once.
void expectProfileShown(const DriverResult& r, bool shown, const std::string& what) {
    for (const char* o : {"bb", "bb1", "bb3", "sou"})
        EXPECT_TRUE(r.has(std::string(o) + " visible " + (shown ? "true" : "false"))) << what << ": " << o;
}

TEST(SocialVk, ALoginAlreadyReportedShowsTheProfileAtOnce) {
    TempDir dir;
    // The login state is set before the tap, so it can be read right after the login call. No
    // users.get answer is scripted: the objects must show on the login alone, before any profile
    // data arrives.
    auto r = runDriver(std::string(WithVk) + "start\nadvance 1600\ncalls\nvk-logged-in yes\ntap kvk\ncalls\n" +
                           "get nastr visible\nget kfc visible\nget kvk visible\n" + ProfileGets,
                       dir.path());
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.has(Login));
    EXPECT_EQ(count(r, UsersGet), 1);
    EXPECT_TRUE(r.has("nastr visible true"));
    EXPECT_TRUE(r.has("kfc visible false"));
    EXPECT_TRUE(r.has("kvk visible false"));
    expectProfileShown(r, true, "after the tap");
}

TEST(SocialVk, ALoginNotReportedRightAfterTheCallShowsNothing) {
    TempDir dir;
    // The same tap without "vk-logged-in yes". The login call goes out, but no profile is
    // requested and kvk stays for another try.
    auto r = runDriver(std::string(WithVk) + "start\nadvance 1600\ncalls\ntap kvk\ncalls\nget nastr visible\n" +
                           "get kvk visible\n" + ProfileGets,
                       dir.path());
    EXPECT_TRUE(r.has(Login));
    EXPECT_EQ(count(r, UsersGet), 0);
    EXPECT_TRUE(r.has("nastr visible false"));
    EXPECT_TRUE(r.has("kvk visible true"));
    expectProfileShown(r, false, "no login");
}

TEST(SocialVk, ALoginMadeOutsideTheGameIsShownOnActivation) {
    TempDir dir;
    // No button is tapped. The login appears while the game runs, and deactivate with activate
    // makes the game notice it. After the answer the pair is played again; "calls" follows both
    // times, so a second request would be counted.
    auto r = runDriver(std::string(WithVk) +
                           "start\nadvance 1600\ncalls\nvk-logged-in yes\ndeactivate\nactivate\ncalls\n"
                           "get nastr visible\nget kfc visible\nget kvk visible\n"
                           R"(vk-status response1 {"response":[{"id":5,"first_name":"Мурка","last_name":"Котова"}]})"
                           "\nget bb1 visible\ndeactivate\nactivate\ncalls\n",
                       dir.path());
    ASSERT_EQ(r.exitCode, 0);
    // One request: a profile already shown is not asked for again.
    EXPECT_EQ(count(r, UsersGet), 1);
    EXPECT_TRUE(r.has("nastr visible true"));
    EXPECT_TRUE(r.has("kfc visible false"));
    EXPECT_TRUE(r.has("kvk visible false"));
    EXPECT_TRUE(r.has("bb1 visible true"));
}

TEST(SocialVk, TheProfileShowsTheIdInDecimalDigits) {
    // The fields match the menu's text objects: bb1 takes the id, bb the first name and bb3 the
    // last name. After a web sign-in bb1 holds the score instead.
    struct Case {
        const char* user;
        const char* bb1;
        const char* bb;
        const char* bb3;
    };
    // 12345678901 does not fit in 32 bits, and 9007199254740993 is 2^53 + 1, which a double would
    // round to 9007199254740992. An id that comes as a string is shown as it is.
    const Case cases[] = {
        {R"({"id":12345678901,"first_name":"Вася","last_name":"Пупкин","photo_100":"http://127.0.0.1:1/1.jpg"})",
         "12345678901", "Вася", "Пупкин"},
        {R"({"id":9007199254740993,"first_name":"A","last_name":"B"})", "9007199254740993", "A", "B"},
        {R"({"id":"777","first_name":"A","last_name":"B"})", "777", "A", "B"},
        // A plain text field: markup and entities show as they came.
        {R"({"id":1,"first_name":"<b>Вася</b>","last_name":"Tom &amp; Jerry"})", "1", "<b>Вася</b>", "Tom &amp; Jerry"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        auto r =
            runDriver(std::string(WithVk) + "vk-logged-in yes\nstart\nadvance 1600\nvk-status response1 " +
                          R"({"response":[)" + c.user + "]}\nget bb1 text\nget bb text\nget bb3 text\n" + ProfileGets,
                      dir.path());
        ASSERT_EQ(r.exitCode, 0) << c.user;
        EXPECT_TRUE(r.has(std::string("bb1 text \"") + c.bb1 + "\"")) << c.user;
        EXPECT_TRUE(r.has(std::string("bb text \"") + c.bb + "\"")) << c.user;
        EXPECT_TRUE(r.has(std::string("bb3 text \"") + c.bb3 + "\"")) << c.user;
        expectProfileShown(r, true, c.user);
    }
}

// None crashes or shows a message; the menu goes on working.
TEST(SocialVk, ProfileAnswersOfEveryShape) {
    // The first word is the status level, the rest its data. The shapes go from broken JSON
    // through empty or wrongly typed containers to a user whose fields all have the wrong type.
    // The 100000 nested brackets would exhaust the stack of a parser that recurses for each level.
    const std::string levels[] = {
        "response1 not json <b>at all</b>",
        "response1 {}",
        "response1 {\"response\":[]}",
        "response1 {\"response\":{}}",
        "response1 {\"response\":[5]}",
        "response1 {\"response\":[{\"id\":1.5,\"first_name\":7,\"last_name\":null}]}",
        "response1 " + std::string(100000, '[') + std::string(100000, ']'),
        "responseError1 {\"error\":{\"error_code\":5}}",
        "responseFailed1 anything",
    };
    for (const std::string& level : levels) {
        TempDir dir;
        auto r = runDriver(std::string(WithVk) + "vk-logged-in yes\nstart\nadvance 1600\nvk-status " + level +
                               "\nget bb1 text\nget bb text\ntap igrap\nget igra visible\n",
                           dir.path());
        // Cuts the label to 60 characters, so the bracket case does not flood a failure message.
        const std::string what = level.substr(0, 60);
        ASSERT_EQ(r.exitCode, 0) << what;
        // Wrongly typed fields must not be shown in part or converted: the id 1.5 does not become
        // 1, nor the name 7 a text.
        EXPECT_TRUE(r.has("bb1 text \"\"")) << what;
        EXPECT_TRUE(r.has("bb text \"\"")) << what;
        EXPECT_TRUE(r.has("igra visible true")) << what;
    }
}

TEST(SocialVk, TheLogoutKeepsTheStoredWebProfile) {
    TempDir dir;
    const std::string stored =
        "store-set /localhost fac text 1\nstore-set /localhost name text Мурка\n"
        "store-set /localhost fid text http://facebook.com/1\nstore-set /localhost ph text http://127.0.0.1:1/1.png\n";
    // Both logins exist at once: a web profile in the store and a VK login. The logout hides the
    // panel and the profile and brings both buttons back, yet the four stored values must read as
    // before.
    auto r = runDriver(stored + WithVk + "vk-logged-in yes\nstart\nadvance 1600\ncalls\ntap nastr\n" +
                           "tap nastro/vk1\ncalls\nget nastro visible\nget nastr visible\nget kfc visible\n" +
                           "get kvk visible\n" + ProfileGets +
                           "store /localhost fac\nstore /localhost name\nstore /localhost fid\nstore /localhost ph\n",
                       dir.path());
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.has("vk logout"));
    EXPECT_TRUE(r.has("nastro visible false"));
    EXPECT_TRUE(r.has("nastr visible false"));
    EXPECT_TRUE(r.has("kfc visible true"));
    EXPECT_TRUE(r.has("kvk visible true"));
    expectProfileShown(r, false, "after the logout");
    for (const char* v :
         {"text \"1\"", "text \"Мурка\"", "text \"http://facebook.com/1\"", "text \"http://127.0.0.1:1/1.png\""})
        EXPECT_TRUE(r.has(v)) << v;

    // Played without the VK lines. The web profile shows again from the store, so the logout
    // cleared it from the menu only.
    auto next = runDriver("start\nget bb text\nget bb visible\nget kfc visible\n", dir.path());
    EXPECT_TRUE(next.has("bb text \"Мурка\""));
    EXPECT_TRUE(next.has("bb visible true"));
    EXPECT_TRUE(next.has("kfc visible false"));
}

TEST(SocialVk, ThePanelOpensWithoutARequestAndEachLinkOpensAWindow) {
    TempDir dir;
    auto r = runDriver(std::string(WithVk) + "vk-logged-in yes\nstart\nadvance 1600\ncalls\ntap nastr\n" +
                           "get nastro visible\ncalls\ntap nastro/ivk\ntap nastro/svk\ntap nastro/ivk\ncalls\n" +
                           "get nastro visible\nget nastro/oo visible\ntap nastro/cl\nget nastro visible\n",
                       dir.path());
    ASSERT_EQ(r.exitCode, 0);
    std::vector<std::string> afterOpen;
    bool seenOpen = false;
    // Collects what was printed between the first "nastro visible true" and the next line about
    // nastro's visibility. The "calls" right after opening falls in that range, so a request made
    // by the opening would land in the list and fail the comparison.
    for (const auto& l : r.lines) {
        if (l == "nastro visible true" && !seenOpen) {
            seenOpen = true;
            continue;
        }
        if (seenOpen && l.rfind("nastro visible", 0) == 0) break;
        if (seenOpen) afterOpen.push_back(l);
    }
    // ivk is tapped twice and must open its address twice, in the order of the taps: ivk, svk,
    // ivk.
    EXPECT_EQ(afterOpen, (std::vector<std::string>{"browser open https://vk.com/public200000001",
                                                   "browser open https://vk.com/games",
                                                   "browser open https://vk.com/public200000001"}));
    EXPECT_TRUE(r.has("nastro/oo visible false"));
    EXPECT_TRUE(r.has("nastro visible false"));
}

TEST(SocialVk, WithoutTheVkExtensionTheMenuWorksInFull) {
    TempDir dir;
    // Tapping kvk without the extension must change nothing: no panel, no profile, and the button
    // stays. The way through igrap then shows that the menu still takes taps.
    auto r = runDriver(
        "vk-absent\nstart\nadvance 1600\ntap kvk\ncalls\nget nastr visible\nget kvk visible\n"
        "get bb1 visible\ntap nau\ntap igrap\nget igra visible\n",
        dir.path());
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.has("nastr visible false"));
    EXPECT_TRUE(r.has("kvk visible true"));
    EXPECT_TRUE(r.has("bb1 visible false"));
    EXPECT_TRUE(r.has("igra visible true"));
}

}  // namespace
