/*
 * Pins down how the text of an extension's answer becomes JSON. Text that parses as an object or
 * array is passed on parsed, and other text is put under "data", so callers get a container either
 * way. Error answers add the bridge's errorCode on top of that. The last test sends awkward inputs
 * through the hub, the status routing and the request callbacks as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/backend/headless/ScriptedExtension.h"
#include "runtime/core/CallLog.h"
#include "runtime/core/Log.h"
#include "runtime/services/DeviceInfo.h"
#include "runtime/services/ExtensionHub.h"
#include "vkbridge/VK.h"
#include "vkbridge/VKAnswer.h"

using hc::answerObject;
using hc::errorAnswerObject;
using nlohmann::json;

namespace {

// Writes all openings, then all closings: nested(2) gives "[[]]". With an opening such as {"a":
// the innermost key has no value, so that text is not valid JSON at any depth.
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
    // Bare numbers, strings, true and null are valid JSON but not containers, so they are wrapped
    // as the raw text, quotes included. The last row needs its explicit length of 12 (7 for the
    // object, 1 NUL, 4 for "tail"); without it the string would end at the NUL and parse as a
    // plain object.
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
    // 512 levels is the deepest text still parsed; one more is wrapped.
    EXPECT_TRUE(answerObject(nested(512)).is_array());
    for (const std::string& deep : {nested(513), nested(200000), nested(100000, "{\"a\":", "}"), std::string(300000, '[')}) {
        json answer = answerObject(deep);
        ASSERT_TRUE(answer.is_object());
        // Equal sizes show that the text was kept whole and not cut at the depth limit.
        EXPECT_EQ(answer.at("data").get<std::string>().size(), deep.size());
        EXPECT_FALSE(answer.dump().empty());
    }
    // Brackets inside texts do not count as nesting.
    std::string quoted = "[\"" + std::string(1000, '[') + "\"]";
    EXPECT_EQ(answerObject(quoted), json::array({std::string(1000, '[')}));
}

TEST(VKAnswer, BadUtf8NeverMakesAnAnswerThatCannotBePrinted) {
    // Stray bytes, a two-byte character cut after its first byte, an encoded surrogate, and a bad
    // byte inside otherwise good JSON. By default dump() throws on a string that is not valid
    // UTF-8, so such bytes must not reach the answer as they came.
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
    // An array has no keys to hold errorCode, so it is wrapped first.
    EXPECT_EQ(errorAnswerObject("[1]", "VKFail"), (json{{"data", "[1]"}, {"errorCode", "VKFail"}}));
    EXPECT_EQ(errorAnswerObject("7", "VKFail"), (json{{"data", "7"}, {"errorCode", "VKFail"}}));
    // The extension's own field of that name gives way to the bridge's.
    EXPECT_EQ(errorAnswerObject(R"({"errorCode":1})", "VKError"), (json{{"errorCode", "VKError"}}));
}

// Inputs kept from fuzzing status routing and the answer object: the edges of
// the depth guard, bad UTF-8, NUL bytes and huge unterminated texts, with a log
// function and debug output on so that the masking of log lines runs as well.
TEST(VKAnswer, FuzzRegressionInputsRouteQuietly) {
    rt::ExtensionHub hub;
    rt::CallLog calls;
    rt::DeviceInfo::setManufacturer("Android");
    auto previousSink = rt::setLogSink([](const std::string&) {});
    hc::VK::reset();
    auto vk = rt::headless::installScriptedVk(hub, hc::VK::EXTENSION_ID, calls);
    size_t logLines = 0;
    hc::VK::init(hub, "1", [&](const std::vector<json>& values) { logLines += values.empty() ? 0 : 1; }, true);
    std::vector<json> answers;
    const std::vector<std::pair<std::string, std::string>> inputs = {
        {"responseError1", nested(600)},
        {"responseFailed2", std::string(5000, '{')},
        {"response3", "\xff"},
        {"response4", std::string("{\"a\":1}\0x", 9)},
        {"LOG", nested(100000, "{\"access_token\":", "}")},
        {"AUTH_SUCCESSFUL", "[" + std::string(100000, '"')},
        {"FAILED", "{\"a\":\"\\ud800\"}"},
        {"TOKEN_INVALID", nested(512, "{\"k\":", "}")},
        {std::string("response\0", 9), "{}"},
        {"r", ""},
    };
    // Request ids count from 1, so round n makes request n and the first four inputs name their
    // own round's request. The status is delivered twice, once through the hub's queue and once
    // directly; the second delivery finds the request already used up, which is why four answers
    // arrive and not eight.
    for (const auto& [code, level] : inputs) {
        hc::VK::api("m", json::object(), [&](const json& a) { answers.push_back(a); },
                    [&](const json& a) { answers.push_back(a); });
        vk->sendStatus(code, level);
        EXPECT_NO_THROW(hub.pump());
        EXPECT_NO_THROW(hc::VK::onStatus(code, level));
    }
    ASSERT_EQ(answers.size(), 4u);
    for (const auto& a : answers) {
        ASSERT_TRUE(a.is_object());
        EXPECT_NO_THROW((void)a.dump());
    }
    EXPECT_EQ(answers[3], wrapped(std::string("{\"a\":1}\0x", 9)));
    EXPECT_GT(logLines, inputs.size());
    // Requests from the later rounds are still pending, and their callbacks and the log function
    // refer to locals of this test, so VK has to forget them before those locals go.
    hc::VK::reset();
    rt::DeviceInfo::resetManufacturer();
    rt::setLogSink(previousSink);
}
