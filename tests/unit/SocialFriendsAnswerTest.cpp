// Reading the friends list out of the text area: the cut that leaves the
// object `response` held, and the friends of its items.
#include <gtest/gtest.h>

#include <string>

#include "runtime/scene/HtmlText.h"
#include "social/FriendsAnswer.h"

using hc::reviveFriends;

namespace {

// Steps 1 to 4 of receiving the list, as the text area sees the answer.
std::string cutText(const std::string& answerJson) {
    std::string plain = rt::htmlToPlain(answerJson);
    plain = hc::withoutFirst(plain, hc::ResponseOpening);
    return hc::replacedFirst(plain, "}}", "}");
}

TEST(SocialFriendsAnswer, TheCutLeavesTheObjectResponseHeld) {
    const std::string answer =
        R"({"response":{"count":2,"items":[{"first_name":"Мурка","id":11,"last_name":"Кот","photo_100":"https://p/1.jpg"},)"
        R"({"first_name":"Tom &amp; <b>Jerry</b>","id":12,"last_name":"M"}]}})";
    const std::string cut = cutText(answer);
    EXPECT_EQ(cut,
              R"({"count":2,"items":[{"first_name":"Мурка","id":11,"last_name":"Кот","photo_100":"https://p/1.jpg"},)"
              R"({"first_name":"Tom & Jerry","id":12,"last_name":"M"}]})");
    auto friends = reviveFriends(cut);
    ASSERT_TRUE(friends);
    ASSERT_EQ(friends->size(), 2u);
    EXPECT_EQ((*friends)[0].id, 11);
    EXPECT_EQ((*friends)[0].firstName, "Мурка");
    EXPECT_EQ((*friends)[0].photo, "https://p/1.jpg");
    EXPECT_EQ((*friends)[1].firstName, "Tom & Jerry");
    EXPECT_EQ((*friends)[1].photo, "");
}

TEST(SocialFriendsAnswer, TextsThatHoldNoListGiveNone) {
    for (const char* text : {"", "not json", "[1,2]", "{\"count\":0}", "{\"items\":{}}", "{\"items\":\"x\"}",
                             // An entity that decodes to a quote breaks the text: nothing is read.
                             "{\"items\":[{\"id\":1,\"first_name\":\"a\"b\"}]}"})
        EXPECT_FALSE(reviveFriends(text)) << text;
    // Deeper than any answer could be, once markup took closing brackets away.
    EXPECT_FALSE(reviveFriends("{\"items\":" + std::string(100000, '[')));
}

TEST(SocialFriendsAnswer, ItemsThatNameNobodyAreLeftOut) {
    auto friends =
        reviveFriends(R"({"items":[5,null,{"first_name":"no id"},{"id":"7"},{"id":1.5},{"id":18446744073709551615},)"
                      R"({"id":-3,"first_name":7},{"id":9007199254740993,"last_name":"L"}]})");
    ASSERT_TRUE(friends);
    ASSERT_EQ(friends->size(), 2u);
    EXPECT_EQ((*friends)[0].id, -3);
    EXPECT_EQ((*friends)[0].firstName, "");
    EXPECT_EQ((*friends)[1].id, 9007199254740993LL);
    EXPECT_EQ((*friends)[1].lastName, "L");
    EXPECT_EQ(reviveFriends(R"({"items":[]})")->size(), 0u);
}

TEST(SocialFriendsAnswer, IdsJoinWithCommasAndFirstOccurrencesOnly) {
    EXPECT_EQ(hc::joinIds({}), "");
    EXPECT_EQ(hc::joinIds({1, 22, 333}), "1,22,333");
    EXPECT_EQ(hc::withoutFirst("ab{\"response\":cd{\"response\":", hc::ResponseOpening), "abcd{\"response\":");
    EXPECT_EQ(hc::replacedFirst("a}}b}}", "}}", "}"), "a}b}}");
    EXPECT_EQ(hc::replacedFirst("none", "}}", "}"), "none");
}

}  // namespace
