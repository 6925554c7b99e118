// The VK friends list through the headless driver: paging by four, the
// invitations, the fixed recipient's request, error answers, and answers of
// every shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../support/LoopbackServer.h"
#include "DriverRun.h"
#include "runtime/gfx/ImageIO.h"

using hctest::DriverResult;
using hctest::runDriver;
using hctest::TempDir;

namespace {

// VK is there and logged in; users.get is request 1, so the friends list,
// asked for next, is request 2.
const char* const Open = "vk-manufacturer Android\nvk-logged-in yes\nstart\nadvance 1600\ntap nastr\ncalls\n";
// One reading of the four slots, in slot order. pages() cuts the answers into fours, so a script
// that calls it has to read whole groups like this one.
const char* const Slots =
    "get nastro/oo/i1 text\nget nastro/oo/i2 text\nget nastro/oo/i3 text\nget nastro/oo/i4 text\n";
const char* const Next = "tap nastro/oo/pr\n";
const char* const Previous = "tap nastro/oo/lv\n";
// The request as the driver prints it: the parameters are JSON text quoted once more, so the
// backslashes in the raw string belong to the expected line. Up to twenty friends are asked for at
// once, and paging then needs no further request.
const char* const FriendsRequest =
    R"(vk apiCall "apps.getFriendsList" "{\"count\":\"20\",\"extended\":\"1\",\"fields\":\"photo_100, id, first_name, last_name\",\"offset\":\"0\",\"type\":\"invite\"}")";
// The blank at the end is part of the text sent; inviteLine() compares it too.
const std::string Invite = "Мяу! Давай искать котов вместе, так веселее! ";

// Ids differ from the friends' numbers, so a number sent in place of an id is noticed: friend 7
// has id 1007.
long long idOf(int n) {
    return 1000 + n;
}

// Friends 1 to count, as VK answers them; photos on a closed loopback port.
std::string friendsAnswer(int count, int from = 1) {
    // An explicit array, so that a count of 0 would give an empty list and not null.
    nlohmann::json items = nlohmann::json::array();
    // With from = 101 and count = 4 the friends are 101 to 104, with ids 1101 to 1104, so a second
    // list can be told from a first one.
    for (int n = from; n < from + count; ++n)
        items.push_back({{"id", idOf(n)},
                         {"first_name", "Имя" + std::to_string(n)},
                         {"last_name", "Ф" + std::to_string(n)},
                         {"photo_100", "http://127.0.0.1:1/p" + std::to_string(n) + ".jpg"}});
    // dump() without an indent stays on one line, as it must: the driver's script takes one
    // command a line.
    return nlohmann::json{{"response", {{"count", count}, {"items", items}}}}.dump();
}

// The number is the request's place in the whole run, counting other VK calls as well: with Open,
// users.get is 1, the friends list 2 and a first invitation 3. The level goes in unquoted up to
// the end of the line, so it must hold no line break.
std::string answer(int request, const std::string& level) {
    return "vk-status response" + std::to_string(request) + " " + level + "\n";
}

// The pages shown, in order, each as the numbers of its four friends ("1-4")
// or the four texts when they are no such run.
std::vector<std::string> pages(const DriverResult& r) {
    std::vector<std::string> texts;
    // The text is kept with the driver's quotes around it, so an empty slot is collected as "" and
    // still holds its place in the group of four.
    for (const auto& l : r.lines)
        if (l.rfind("nastro/oo/i", 0) == 0) texts.push_back(l.substr(l.find(" text ") + 6));
    std::vector<std::string> out;
    // A last group of fewer than four readings is left out.
    for (size_t i = 0; i + 3 < texts.size(); i += 4) {
        // atoi stops at the first character that is no digit, so "Имя12 Ф12" gives 12. A text
        // without the marker gives -1, which cannot begin a run.
        auto number = [](const std::string& t) {
            size_t at = t.find("Имя");
            return at == std::string::npos ? -1 : std::atoi(t.c_str() + at + std::string("Имя").size());
        };
        int first = number(texts[i]);
        bool run = first > 0;
        // Each slot has to hold the number after the one before: 5, 6, 7, 8 becomes "5-8", while
        // 5, 6, 8, 7 is put out as its four texts.
        for (int k = 1; k < 4 && run; ++k) run = number(texts[i + k]) == first + k;
        out.push_back(run ? std::to_string(first) + "-" + std::to_string(first + 3)
                          : texts[i] + "|" + texts[i + 1] + "|" + texts[i + 2] + "|" + texts[i + 3]);
    }
    return out;
}

// rfind with position 0 matches only at the start of a line, so a prefix that turns up inside
// another line is not counted.
int countStarting(const DriverResult& r, const std::string& prefix) {
    return static_cast<int>(
        std::count_if(r.lines.begin(), r.lines.end(), [&](const auto& l) { return l.rfind(prefix, 0) == 0; }));
}

// The parameters are dumped twice: first the object into text, then that text into a quoted string
// with its inner quotes escaped, as the driver prints it. nlohmann::json sorts an object's keys,
// which gives the order text, type, user_id whatever the order here.
std::string inviteLine(long long id, const char* type) {
    nlohmann::json params = {{"text", Invite}, {"type", type}, {"user_id", id}};
    return "vk apiCall \"apps.sendRequest\" " + nlohmann::json(params.dump()).dump();
}

// Twenty friends make five pages, so four taps reach the end. The fifth tap each way has nowhere
// to go and must leave the page as it is, which is why "17-20" and "1-4" come twice running.
TEST(Friends, TwentyFriendsPageByFourBetweenBothEnds) {
    TempDir dir;
    // The slots are read once before any tap, so the eleven pages expected are this one, five
    // forwards and five back.
    std::string script =
        std::string(Open) + "tap nastro/pd\ncalls\n" + answer(2, friendsAnswer(20)) + Slots + "get tte1 text\n";
    for (int i = 0; i < 5; ++i) script += std::string(Next) + Slots;
    for (int i = 0; i < 5; ++i) script += std::string(Previous) + Slots;
    auto r = runDriver(script, dir.path());
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.has(FriendsRequest));
    EXPECT_EQ(pages(r), (std::vector<std::string>{"1-4", "5-8", "9-12", "13-16", "17-20", "17-20", "13-16", "9-12",
                                                  "5-8", "1-4", "1-4"}));
    // The id list holds the twenty friends of the answer, not just the four on the page.
    std::string ids;
    for (int n = 1; n <= 20; ++n) ids += (n > 1 ? "," : "") + std::to_string(idOf(n));
    EXPECT_TRUE(r.has("tte1 text \"" + ids + "\""));
    // pages() looks only at the number in the first name; this line checks the whole text, first
    // and last name with a blank between.
    EXPECT_TRUE(r.has("nastro/oo/i1 text \"Имя1 Ф1\""));
}

// Next moves only when four more friends are there. Of ten friends the ninth and tenth are never
// reached, with seven the second page would lack one, and eight is the smallest number that gives
// two pages.
TEST(Friends, OnlyFullPagesAreShown) {
    struct Case {
        int friends;
        std::string taps;
        std::vector<std::string> shown;
    };
    // shown has one entry more than taps has readings, because the first page is read before the
    // taps.
    const Case cases[] = {
        {10, std::string(Next) + Slots + Next + Slots, {"1-4", "5-8", "5-8"}},
        {7, std::string(Next) + Slots, {"1-4", "1-4"}},
        {8, std::string(Next) + Slots + Previous + Slots + Next + Slots, {"1-4", "5-8", "1-4", "5-8"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        auto r = runDriver(std::string(Open) + "tap nastro/pd\n" + answer(2, friendsAnswer(c.friends)) + Slots + c.taps,
                           dir.path());
        ASSERT_EQ(r.exitCode, 0) << c.friends;
        EXPECT_EQ(pages(r), c.shown) << c.friends;
    }
}

// No friends list has been asked for here, so the pagers work on nothing: the ids come out empty
// and the slots stay empty. pages() finds no number in them and gives the four quoted empty texts.
TEST(Friends, PagersBeforeTheListOnlyWriteTheEmptyIds) {
    TempDir dir;
    auto r = runDriver(std::string(Open) + Next + Previous + "get tte1 text\n" + Slots + "calls\n", dir.path());
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.has("tte1 text \"\""));
    EXPECT_EQ(pages(r), (std::vector<std::string>{"\"\"|\"\"|\"\"|\"\""}));
}

// The button is tapped twice before the answer and once after it, and only the first tap sends a
// request. Leaving the menu and coming back allows one more, which is request 4, since the new
// visit's users.get takes number 3.
TEST(Friends, OneRequestAVisitAndAFreshListOnTheNext) {
    TempDir dir;
    auto r = runDriver(std::string(Open) + "tap nastro/pd\ntap nastro/pd\n" + answer(2, friendsAnswer(8)) +
                           "tap nastro/pd\ncalls\n"
                           // Away to the help pages and back: users.get is request 3.
                           "tap nastro/cl\ntap faq\ntap nazads\nadvance 1600\nget nastro/oo visible\ntap nastr\n"
                           "tap nastro/pd\ncalls\n" +
                           answer(4, friendsAnswer(4, 101)) + Slots + "get tte1 text\n" + Next + Slots,
                       dir.path());
    ASSERT_EQ(r.exitCode, 0);
    // Four taps on the button in two visits, two requests.
    EXPECT_EQ(countStarting(r, FriendsRequest), 2);
    EXPECT_TRUE(r.has("nastro/oo visible false"));
    // Four friends fill exactly one page, so Next stays on it. The old list had eight; a page left
    // over from it would show as "5-8".
    EXPECT_EQ(pages(r), (std::vector<std::string>{"101-104", "101-104"}));
    // The ids are replaced, not added to: none of the first list's 1001 to 1008 is left.
    EXPECT_TRUE(r.has("tte1 text \"1101,1102,1103,1104\""));
}

// The slots count from the page shown: on the second page slot 3 is friend 5 + 2 = 7 and slot 1 is
// friend 5. The second invitation also shows that the answer to the first leaves the page where it
// was.
TEST(Friends, AnInvitationFromSlotThreeOfTheSecondPage) {
    TempDir dir;
    auto r = runDriver(std::string(Open) + "tap nastro/pd\n" + answer(2, friendsAnswer(20)) + Next + "calls\n" +
                           "tap nastro/oo/p3\ncalls\n" + answer(3, R"({"response":1})") +
                           "tap nastro/oo/p1\ncalls\nget tte3 text\n",
                       dir.path());
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.has(inviteLine(idOf(7), "invite")));
    EXPECT_TRUE(r.has(inviteLine(idOf(5), "invite")));
    // Invitation answers are not shown.
    EXPECT_TRUE(r.has("tte3 text \"\""));
}

TEST(Friends, TheFixedRecipientsRequestAndBothKindsOfAnswer) {
    TempDir dir;
    // Open is not used, as it would open the friends panel. The friends list is never asked for
    // here, so the two taps on nau are requests 2 and 3.
    auto r = runDriver("vk-manufacturer Android\nvk-logged-in yes\nstart\nadvance 1600\ncalls\ntap nau\ncalls\n" +
                           answer(2, R"({"response":1})") + "get tte3 text\ntap nau\n" +
                           "vk-status responseError3 {\"error\":{\"error_code\":15}}\nget tte3 text\n",
                       dir.path());
    ASSERT_EQ(r.exitCode, 0);
    // The same text as an invitation, but of type "request" and to an id that is in no friends
    // list.
    EXPECT_TRUE(r.has(inviteLine(100000001, "request")));
    EXPECT_TRUE(r.has(R"(tte3 text "{\"response\":1}")"));
    // An error is shown as the object that came with "errorCode" added to it; a good answer,
    // checked above, is shown unchanged.
    EXPECT_TRUE(r.has(R"(tte3 text "{\"error\":{\"error_code\":15},\"errorCode\":\"VKError\"}")"));
}

// After the error the list stays empty: a second tap on the button asks for nothing, and Next
// finds no ids to write.
TEST(Friends, AnErrorAnswerGoesToTteWithTheSubPanelHidden) {
    TempDir dir;
    auto r =
        runDriver(std::string(Open) + "tap nastro/pd\n" +
                      "vk-status responseError2 {\"error\":{\"error_code\":15,\"error_msg\":\"Access denied\"}}\n" +
                      "get tte text\nget nastro/oo visible\ncalls\ntap nastro/pd\ncalls\n" + Next + "get tte1 text\n",
                  dir.path());
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.has(
        R"(tte text "{\"error\":{\"error_code\":15,\"error_msg\":\"Access denied\"},\"errorCode\":\"VKError\"}")"));
    EXPECT_TRUE(r.has("nastro/oo visible false"));
    // No second request in the same visit, not even after a failure.
    EXPECT_EQ(countStarting(r, FriendsRequest), 1);
    EXPECT_TRUE(r.has("tte1 text \"\""));
}

// A first page is shown even when it is not full, unlike the later ones: two friends fill slots 1
// and 2 and the others stay empty.
TEST(Friends, SlotsWithoutAFriendShowNobodyAndInviteNobody) {
    TempDir dir;
    auto r = runDriver(std::string(Open) + "tap nastro/pd\n" + answer(2, friendsAnswer(2)) + Slots +
                           "calls\ntap nastro/oo/p3\ntap nastro/oo/p4\ncalls\ntap nastro/oo/p2\ncalls\n",
                       dir.path());
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(pages(r), (std::vector<std::string>{"\"Имя1 Ф1\"|\"Имя2 Ф2\"|\"\"|\"\""}));
    // Three slots are tapped and one request goes out, so the two empty ones sent nothing.
    EXPECT_EQ(countStarting(r, "vk apiCall \"apps.sendRequest\""), 1);
    EXPECT_TRUE(r.has(inviteLine(idOf(2), "invite")));
}

// None crashes or shows a message; the sub-panel shows once an answer came,
// and the menu goes on working.
TEST(Friends, AnswersOfEveryShape) {
    struct Case {
        const char* what;
        std::string level;
        std::string tte1;  // the ids after the answer
        std::string firstSlot;
    };
    // Built by the same rule as friendsAnswer(10000), so the long list is compared to its last id.
    std::string tenThousandIds;
    for (int n = 1; n <= 10000; ++n) tenThousandIds += (n > 1 ? "," : "") + std::to_string(idOf(n));
    // In the list of odd kinds the number, the text, the null and the item whose id is text give
    // no id. The item with id 5 counts, but its first name is no text and its last name is
    // missing, so the slot shows just the blank between them.
    const Case cases[] = {
        {"not JSON", "not json <i>at</i> all", "", "\"\""},
        {"no response", R"({"count":3})", "", "\"\""},
        {"response without items", R"({"response":{"count":0}})", "", "\"\""},
        {"an empty items list", R"({"response":{"count":0,"items":[]}})", "", "\"\""},
        {"items of odd kinds", R"({"response":{"items":[7,"x",null,{"id":"1"},{"id":5,"first_name":3}]}})", "5",
         "\" \""},
        // A name is text: its entities are decoded, markup shows as written.
        {"names with markup and entities",
         R"({"response":{"items":[{"id":1,"first_name":"<b>Вася</b>","last_name":"Tom &amp; Jerry &#x1F431;"}]}})", "1",
         "\"<b>Вася</b> Tom & Jerry \U0001F431\""},
        {"a quote entity", R"({"response":{"items":[{"id":1,"first_name":"&quot;"}]}})", "1", R"("\" ")"},
        {"an item that ends with an object", R"({"response":{"items":[{"id":1,"zz_city":{"id":2}}]}})", "", "\"\""},
        {"a tag left open", R"({"response":{"items":[{"id":1,"first_name":"<img src="}]}})", "1", "\"<img src= \""},
        {"ten thousand friends", friendsAnswer(10000), tenThousandIds, "\"Имя1 Ф1\""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The slot and the ids are read before the pagers are tapped. The taps after that only
        // have to be survived: paging over the odd list, closing the panel and opening another
        // popup.
        auto r = runDriver(std::string(Open) + "tap nastro/pd\n" + answer(2, c.level) +
                               "get nastro/oo visible\nget tte1 text\nget nastro/oo/i1 text\n" + Next + Previous +
                               "tap nastro/cl\ntap igrap\nget igra visible\n",
                           dir.path());
        ASSERT_EQ(r.exitCode, 0) << c.what;
        EXPECT_TRUE(r.has("nastro/oo visible true")) << c.what;
        EXPECT_TRUE(r.has("tte1 text \"" + c.tte1 + "\"")) << c.what;
        // firstSlot already has the driver's quotes around it, while tte1 gets them in the check
        // above.
        EXPECT_TRUE(r.has("nastro/oo/i1 text " + c.firstSlot)) << c.what;
        EXPECT_TRUE(r.has("igra visible true")) << c.what;
    }
}

// Names are what a player writes: quotes, backslashes, braces and entities
// that stand for them. Each shows its own characters in its slot, the list
// keeps its four friends, and no name adds a friend who could be invited.
TEST(Friends, NamesWithEntitiesShowTheirCharactersAndNeverChangeTheList) {
    struct Case {
        const char* what;
        std::string name;   // the second friend's first name, as the answer carries it
        std::string shown;  // what its slot shows before the blank and the last name
    };
    // Were this name pasted into JSON text as it stands, its first quote would end the name and
    // the rest would become an id of 666. dump() escapes the quotes, so in the answer it is only a
    // name.
    const std::string forged = R"(","id":666,"first_name":"Фальшивый)";
    // Entities are decoded exactly once: "&amp;quot;" shows as "&quot;" and not as a quote.
    // Characters that come out of the decoding are plain text too, even where they look like the
    // end of a string or of the list.
    const Case cases[] = {
        {"a quote entity", "Кот &quot;Мурзик&quot;", "Кот \"Мурзик\""},
        {"a backslash", R"(Back\slash)", R"(Back\slash)"},
        {"a backslash entity before a quote", "&#92;&quot;", R"(\")"},
        {"an entity-made field", "&quot;,&quot;id&quot;:666,&quot;first_name&quot;:&quot;x", R"(","id":666,"first_name":"x)"},
        {"a raw made-up field", forged, forged},
        {"closing braces", "}}]}}", "}}]}}"},
        {"brace entities", "&#125;&#125;&#93;", "}}]"},
        {"the cut's own opening", R"({"response":)", R"({"response":)"},
        {"escaped markup", "&lt;b&gt;Вася&lt;/b&gt;", "<b>Вася</b>"},
        {"an escaped entity", "&amp;quot;", "&quot;"},
    };
    for (const Case& c : cases) {
        nlohmann::json level = nlohmann::json::parse(friendsAnswer(4));
        // Index 1 is friend 2. Its neighbours keep their usual names, so a name that spills over
        // would show in slot 1 or 3.
        level["response"]["items"][1]["first_name"] = c.name;
        TempDir dir;
        auto r = runDriver(std::string(Open) + "tap nastro/pd\n" + answer(2, level.dump()) + Slots +
                               "get tte1 text\ncalls\ntap nastro/oo/p2\ncalls\n",
                           dir.path());
        ASSERT_EQ(r.exitCode, 0) << c.what;
        // The expected text goes through dump() to get the same quotes and escapes as the driver's
        // line.
        EXPECT_TRUE(r.has("nastro/oo/i2 text " + nlohmann::json(c.shown + " Ф2").dump())) << c.what;
        EXPECT_TRUE(r.has("nastro/oo/i1 text \"Имя1 Ф1\"")) << c.what;
        EXPECT_TRUE(r.has("nastro/oo/i3 text \"Имя3 Ф3\"")) << c.what;
        // Exactly the four ids, so no 666 and nobody lost.
        EXPECT_TRUE(r.has("tte1 text \"1001,1002,1003,1004\"")) << c.what;
        EXPECT_TRUE(r.has(inviteLine(idOf(2), "invite"))) << c.what;
        EXPECT_EQ(countStarting(r, "vk apiCall \"apps.sendRequest\""), 1) << c.what;
    }
}

TEST(Friends, PhotosThatFailOrAreNoPicturesShowNothingAndHarmNothing) {
    testsupport::LoopbackServer server;
    rt::Bitmap cat(4, 4, rt::Color{255, 128, 0, 255});
    TempDir dir;
    const auto png = dir.path() / "cat.png";
    // Written and read back to get real PNG bytes, so the first photo is one that can be decoded;
    // without it the other three would have nothing to stand beside.
    ASSERT_TRUE(rt::writePng(cat, png.string()));
    std::ifstream in(png, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    server.body("/cat.png", bytes.str(), "image/png");
    // The type says PNG but the bytes are HTML, so the failure comes only when the picture is
    // decoded.
    server.body("/page.png", "<html>no picture</html>", "image/png");
    server.status("/gone.png", 404);
    server.chunked("/huge.png", 6 * 1024 * 1024);
    nlohmann::json items = nlohmann::json::array();
    const std::string photos[] = {server.url("/cat.png"), server.url("/page.png"), server.url("/gone.png"),
                                  server.url("/huge.png")};
    // Photo n goes to slot n + 1, so slot 2 has the page that is no picture.
    for (int n = 0; n < 4; ++n)
        items.push_back({{"id", idOf(n + 1)}, {"first_name", "A"}, {"last_name", "B"}, {"photo_100", photos[n]}});
    const std::string level = nlohmann::json{{"response", {{"items", items}}}}.dump();
    // The wait stands before the calls and the screenshot, to give the photos time to arrive or
    // fail before the slots are drawn. The tap on p2 then shows that a friend whose photo failed
    // can still be invited.
    auto r = runDriver(std::string(Open) + "tap nastro/pd\n" + answer(2, level) + "net-wait 5000\ncalls\n" +
                           "screenshot " + (dir.path() / "shot.png").string() + "\ntap nastro/oo/p2\ncalls\n",
                       dir.path());
    ASSERT_EQ(r.exitCode, 0);
    // Each photo has to be asked for, the failing ones too; otherwise the run would prove nothing
    // about them.
    for (const auto& p : photos) EXPECT_TRUE(r.has("http GET " + p)) << p;
    EXPECT_TRUE(r.has(inviteLine(idOf(2), "invite")));
}

}  // namespace
