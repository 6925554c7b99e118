// Log and call lines hide credentials by their names: the values of named
// query parameters and JSON fields go, and every other character of the line
// stays as it was, however short or common a secret's value is.
#include <gtest/gtest.h>

#include <string>

#include "runtime/net/Redaction.h"

namespace {

// `line` goes in, `redacted` must come out character for character, and `what` names the case when
// it fails.
struct Case {
    const char* what;
    std::string line;
    std::string redacted;
};

class RedactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only these two names are added here. The others that the cases expect to be hidden, such
        // as access_token, key and idToken, the redactor knows without being told.
        redactor.addSecretName("sessionId");
        redactor.addSecretName("requestUri");
    }
    rt::Redactor redactor;
};

TEST_F(RedactionTest, NamedValuesGoAndNothingElseIsTouched) {
    // The name decides, not the value: a sessionId of "http" goes while the "http" that opens the
    // line stays. A name must match whole, so monkey is not key. A number is replaced by a quoted
    // text, an unclosed text is hidden to its end and closed, and an empty value gets no mark.
    const Case cases[] = {
        {"a photo address's token", "http GET https://p.example/a.jpg?size=100&access_token=abc123&x=1",
         "http GET https://p.example/a.jpg?size=100&access_token=<redacted>&x=1"},
        {"the API key", "http POST https://s.example/v?key=AIza-1 {}", "http POST https://s.example/v?key=<redacted> {}"},
        {"a token in the fragment", "web https://h.example/cb#access_token=t0k&expires_in=86400",
         "web https://h.example/cb#access_token=<redacted>&expires_in=86400"},
        {"a short session", R"(http POST https://s.example/v {"requestUri":"https://h/?code=1","sessionId":"http","returnSecureToken":true})",
         R"(http POST https://s.example/v {"requestUri":"<redacted>","sessionId":"<redacted>","returnSecureToken":true})"},
        {"names compare without case", R"({"SESSIONID" : "s", "Key":"k"})", R"({"SESSIONID" : "<redacted>", "Key":"<redacted>"})"},
        {"tokens at any depth, numbers too", R"({"a":{"idToken":"x.y.z","n":[{"sig":12345}]},"count":2})",
         R"({"a":{"idToken":"<redacted>","n":[{"sig":"<redacted>"}]},"count":2})"},
        {"a query address inside a JSON text", R"({"photoUrl":"https://p/1.jpg?access_token=zz"})",
         R"({"photoUrl":"https://p/1.jpg?access_token=<redacted>"})"},
        {"names that only look alike", "http GET https://x/?keyboard=1&monkey=2&session=3&codec=4",
         "http GET https://x/?keyboard=1&monkey=2&session=3&codec=4"},
        {"a value named nowhere", R"(http GET http://example/http {"name":"http","note":"sessionId"})",
         R"(http GET http://example/http {"name":"http","note":"sessionId"})"},
        {"an unclosed text", R"({"sessionId":"abc)", R"({"sessionId":"<redacted>")"},
        {"an empty value", "https://x/?key=&a=1", "https://x/?key=&a=1"},
    };
    for (const Case& c : cases) EXPECT_EQ(redactor.redact(c.line), c.redacted) << c.what;
}

TEST_F(RedactionTest, RegisteredValuesGoInEveryFormAndShortOnesAreRefused) {
    // Quote, slash, plus and a two-byte UTF-8 letter are characters that URL or JSON escaping may
    // write differently, so each form of the value looks different in a line.
    const std::string secret = "AIza\"Key/\xC3\xA9+1";
    ASSERT_TRUE(redactor.addSecret(secret));
    EXPECT_EQ(redactor.redact("plain " + secret), "plain <redacted>");
    EXPECT_EQ(redactor.redact("url https://x/a/AIza%22Key%2F%C3%A9%2B1/b"), "url https://x/a/<redacted>/b");
    // The JSON form, where the quote has a backslash before it. The literal is in three pieces
    // because a raw string would not turn \xC3\xA9 into bytes.
    EXPECT_EQ(redactor.redact(R"(json ["AIza\"Key/)" "\xC3\xA9" R"(+1"])"), R"(json ["<redacted>"])");
    // Blanking "http" everywhere would wreck every later line.
    EXPECT_FALSE(redactor.addSecret("http"));
    // A refused value leaves no trace: the line comes back whole.
    EXPECT_EQ(redactor.redact("http GET http://example/"), "http GET http://example/");
}

}  // namespace
