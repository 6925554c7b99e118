/*
 * Pins down which credentials are masked in JSON, in JSON nested inside a string, in URLs and in
 * loose text, and which JSON input the parser refuses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/services/ExtensionJson.h"
#include "runtime/services/ExtensionSecrets.h"

using nlohmann::json;

TEST(ExtensionSecrets, CredentialsAreMaskedWhereverTheyHide) {
    struct Case {
        std::string text;
        std::string masked;
    };
    // Masked JSON is written out anew with its keys sorted, so "keyboard" comes before "sig" in
    // the expected text. An empty value stays empty.
    const std::vector<Case> table = {
        {R"({"access_token":"T","user_id":5})", R"({"access_token":"***","user_id":5})"},
        {R"([{"deep":{"Secret":"T"}}])", R"([{"deep":{"Secret":"***"}}])"},
        {R"({"api_key":"T","key":"T","sig":"T","keyboard":"ok"})",
         R"({"api_key":"***","key":"***","keyboard":"ok","sig":"***"})"},
        {R"({"wrapped":"{\"token\":\"T\"}"})", R"({"wrapped":"{\"token\":\"***\"}"})"},
        {"https://x/blank#access_token=T&expires_in=0&user_id=5", "https://x/blank#access_token=***&expires_in=0&user_id=5"},
        {"password=T; name=cat", "password=***; name=cat"},
        {"no secrets = here", "no secrets = here"},
        {"token=", "token="},
        {"==", "=="},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(rt::redactSecretsInText(row.text), row.masked);
    }
}

TEST(ExtensionJson, ParsingRefusesWhatWouldHurtLater) {
    // The second argument bounds nesting: two levels pass at 2, three do not.
    EXPECT_TRUE(rt::parseJsonText("[[1]]", 2).has_value());
    EXPECT_FALSE(rt::parseJsonText("[[[1]]]", 2).has_value());
    // The length of 4 keeps the zero byte in the string; without it the text would be a valid [1].
    EXPECT_FALSE(rt::parseJsonText(std::string("[1]\0", 4)).has_value());
    EXPECT_FALSE(rt::parseJsonText("[1").has_value());
    EXPECT_EQ(rt::parseJsonText(" 5 "), json(5));
    EXPECT_EQ(rt::compactJson(json{{"a", "x\xff"}}), "{\"a\":\"x\xef\xbf\xbd\"}");
}
