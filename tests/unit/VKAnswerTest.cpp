#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/services/ExtensionHub.h"
#include "vkbridge/VK.h"
#include "vkbridge/VKAnswer.h"

using hc::answerObject;
using hc::errorAnswerObject;
using nlohmann::json;

namespace {

std::string nested(int depth, const std::string& open = "[", const std::string& close = "]") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

json wrapped(const std::string& level) { return json{{"data", level}}; }

}  // namespace

TEST(VKAnswer, LevelBecomesTheParsedObjectOrArrayElseItIsWrappedAsText) {
    struct Case {
        std::string level;
        json answer;
    };
    const std::vector<Case> table = {
        {R"({"response":[{"id":1}]})", json{{"response", json::array({json{{"id", 1}}})}}},
        {"[1,\"a\"]", json::array({1, "a"})},
        {" [ ] ", json::array()},
        {"plain letters", wrapped("plain letters")},
        {"5", wrapped("5")},
        {"-1.5e3", wrapped("-1.5e3")},
        {"\"text\"", wrapped("\"text\"")},
        {"true", wrapped("true")},
        {"null", wrapped("null")},
        {"", wrapped("")},
        {R"({"a":)", wrapped(R"({"a":)")},      // truncated
        {R"({"a":1}x)", wrapped(R"({"a":1}x)")},  // trailing rubbish
        {"{'a':1}", wrapped("{'a':1}")},
        {std::string("{\"a\":1}\0tail", 12), wrapped(std::string("{\"a\":1}\0tail", 12))},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.level);
        EXPECT_EQ(answerObject(row.level), row.answer);
    }
}

TEST(VKAnswer, DeepNestingIsWrappedInsteadOfParsed) {
    EXPECT_TRUE(answerObject(nested(512)).is_array());
    for (const std::string& deep : {nested(513), nested(200000), nested(100000, "{\"a\":", "}"), std::string(300000, '[')}) {
        json answer = answerObject(deep);
        ASSERT_TRUE(answer.is_object());
        EXPECT_EQ(answer.at("data").get<std::string>().size(), deep.size());
        EXPECT_FALSE(answer.dump().empty());
    }
    // Brackets inside texts do not count as nesting.
    std::string quoted = "[\"" + std::string(1000, '[') + "\"]";
    EXPECT_EQ(answerObject(quoted), json::array({std::string(1000, '[')}));
}

TEST(VKAnswer, BadUtf8NeverMakesAnAnswerThatCannotBePrinted) {
    for (const std::string& level : {std::string("\xff\xfe"), std::string("ok \xc3"), std::string("\xed\xa0\x80"),
                                     std::string("{\"a\":\"\xff\"}")}) {
        json answer = answerObject(level);
        EXPECT_NO_THROW((void)answer.dump());
        EXPECT_TRUE(answer.contains("data"));
    }
    EXPECT_EQ(answerObject("caf\xc3\xa9"), wrapped("caf\xc3\xa9")) << "good UTF-8 stays as it is";
}

TEST(VKAnswer, ErrorAnswerAlwaysCarriesItsCode) {
    EXPECT_EQ(errorAnswerObject(R"({"error_code":5})", "VKError"), (json{{"error_code", 5}, {"errorCode", "VKError"}}));
    EXPECT_EQ(errorAnswerObject("[1]", "VKFail"), (json{{"data", "[1]"}, {"errorCode", "VKFail"}}));
    EXPECT_EQ(errorAnswerObject("7", "VKFail"), (json{{"data", "7"}, {"errorCode", "VKFail"}}));
    // The extension's own field of that name gives way to the bridge's.
    EXPECT_EQ(errorAnswerObject(R"({"errorCode":1})", "VKError"), (json{{"errorCode", "VKError"}}));
}

// Inputs kept from fuzzing status routing and the answer object: each once
// crashed or hung a build, or is a boundary the fuzzer keeps finding.
TEST(VKAnswer, FuzzRegressionInputsRouteQuietly) {
    rt::ExtensionHub hub;
    rt::ExtensionHub::setCurrent(&hub);
    hc::VK::reset();
    int answers = 0;
    hc::VK::callFunction("never", json::object(), false);
    const std::vector<std::pair<std::string, std::string>> inputs = {
        {"responseError", nested(600)},
        {"responseFailed", std::string(5000, '{')},
        {"response", "\xff"},
        {"LOG", nested(100000, "{\"access_token\":", "}")},
        {"AUTH_SUCCESSFUL", "[" + std::string(100000, '"')},
        {"FAILED", "{\"a\":\"\\ud800\"}"},
        {"TOKEN_INVALID", nested(512, "{\"k\":", "}")},
        {std::string("response\0", 9), "{}"},
        {"r", ""},
    };
    for (const auto& [code, level] : inputs) {
        hc::VK::api("m", json::object(), [&](const json&) { ++answers; });
        EXPECT_NO_THROW(hc::VK::onStatus(code, level));
    }
    EXPECT_EQ(answers, 0) << "no context: no request was stored";
    hc::VK::reset();
    rt::ExtensionHub::setCurrent(nullptr);
}
