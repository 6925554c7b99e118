// Which web view addresses end the web sign-in, which addresses the sign-in
// opens, and the settings' plain-http exception for this machine only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "../support/TempDir.h"
#include "shell/AppSettings.h"
#include "social/SignInAddress.h"

namespace {

// Redirect is what the check is given as its setting; Handler, the same text, is the stem from
// which the cases build the addresses that the web view reports.
const std::string Redirect = "https://cats-project.example/__/auth/handler";
const std::string Handler = "https://cats-project.example/__/auth/handler";

struct AddressCase {
    const char* what;
    std::string address;
    bool accepted;
};

TEST(SocialSignInAddress, HandlerFormsOnTheRedirectOrigin) {
    // The address must have the redirect's scheme, host and port, and then one of three forms: a
    // query that starts with code, a query that starts with state, or a fragment with state.
    // Scheme and host compare without regard to letter case, the path with it. The lower-case word
    // error rules out the fragment form wherever it stands, even in the path before it, but does
    // not rule out the two query forms. A query that starts with error matches neither of these,
    // so it is refused although state follows.
    const AddressCase cases[] = {
        {"code form", Handler + "?code=abc", true},
        {"state form", Handler + "?state=abc", true},
        {"fragment form", Handler + "#state=abc", true},
        {"code form with error", Handler + "?code=abc&error=x", true},
        {"state form with error", Handler + "?state=abc&error_description=x", true},
        {"fragment form with error", Handler + "#state=abc&error=denied", false},
        {"fragment form with error before it", "https://cats-project.example/error/__/auth/handler#state=a", false},
        {"query starting with error", Handler + "?error=access_denied&state=abc", false},
        {"fragment form, ERROR in capitals", Handler + "#state=abc&ERROR=1", true},
        {"case-sensitive path", "https://cats-project.example/__/AUTH/handler?code=abc", false},
        {"handler page without a form", Handler, false},
        {"provider page", "https://www.facebook.example/login?next=x", false},
        {"host in other letter case", "https://Cats-Project.EXAMPLE/__/auth/handler?code=abc", true},
        {"scheme in capitals", "HTTPS://cats-project.example/__/auth/handler?code=abc", true},
        {"default port written out", "https://cats-project.example:443/__/auth/handler?code=abc", true},
        // A foreign site cannot hand the game a sign-in.
        {"foreign host", "https://evil.example/__/auth/handler?code=abc", false},
        {"foreign host quoting the redirect", "https://evil.example/?u=" + Handler + "?code=abc", false},
        {"look-alike host", "https://cats-project.example.evil.example/__/auth/handler?code=abc", false},
        {"user information", "https://cats-project.example@evil.example/__/auth/handler?code=abc", false},
        {"backslash trick", "https://evil.example\\@cats-project.example/__/auth/handler?code=abc", false},
        {"other port", "https://cats-project.example:8443/__/auth/handler?code=abc", false},
        {"plain http", "http://cats-project.example/__/auth/handler?code=abc", false},
        {"other scheme", "javascript://cats-project.example/__/auth/handler?code=abc", false},
        {"no scheme", "cats-project.example/__/auth/handler?code=abc", false},
        {"empty", "", false},
    };
    for (const AddressCase& c : cases) EXPECT_EQ(hc::acceptsSignInAddress(c.address, Redirect), c.accepted) << c.what;
}

TEST(SocialSignInAddress, AnUnreadableRedirectAcceptsNothing) {
    // The last redirect has a scheme and a path but an empty host. With no origin to compare
    // against, even an address that normally passes must be refused.
    for (const char* redirect : {"", "not an address", "https://@/__/auth/handler"})
        EXPECT_FALSE(hc::acceptsSignInAddress(Handler + "?code=abc", redirect)) << redirect;
}

TEST(SocialSignInAddress, OriginsOfAddresses) {
    auto o = hc::webOriginOf("http://127.0.0.1:8080/__/auth/handler?code=1");
    ASSERT_TRUE(o);
    // A port written in the address is kept as a number, and the path and query play no part in
    // the origin.
    EXPECT_EQ(*o, (hc::WebOrigin{"http", "127.0.0.1", 8080}));
    auto v6 = hc::webOriginOf("https://[::1]/x");
    ASSERT_TRUE(v6);
    // The brackets stay part of an IPv6 host, so its colons are not taken for the start of a port.
    // With no port written, https gives 443.
    EXPECT_EQ(*v6, (hc::WebOrigin{"https", "[::1]", 443}));
    // In order: a port above 65535, a letter in the port, a blank in the host, an empty host, a
    // bracket left open, a scheme that is neither http nor https, and an underscore in the host.
    for (const char* bad : {"https://a.example:99999/", "https://a.example:12x/", "https://a b/", "https:///x",
                            "https://[::1/", "ftp://a.example/", "https://a_b.example/"})
        EXPECT_FALSE(hc::webOriginOf(bad)) << bad;
}

TEST(SocialSignInAddress, TheSignInOpensSecurePagesOnly) {
    // Plain http passes for the loopback address and localhost, with or without a port; any other
    // host needs https.
    for (const char* ok : {"https://www.facebook.example/dialog?x=1", "http://127.0.0.1:9/auth", "http://localhost/a"})
        EXPECT_TRUE(hc::isSafeWebAddress(ok)) << ok;
    // The host must equal a loopback name, not merely begin with one. An address without a scheme
    // is refused too, as is one holding a line break, tab, blank, delete character or byte outside
    // ASCII, even at its very start or end.
    for (const char* bad : {"http://www.facebook.example/dialog", "file:///etc/passwd", "javascript:alert(1)",
                            "data:text/html,hi", "http://127.0.0.1.evil.example/", "about:blank", "",
                            // One plain address only: no control character, blank or other text.
                            "https://www.facebook.example/dialog\nweb dispose", "https://www.facebook.example/a b",
                            " https://www.facebook.example/", "https://www.facebook.example/\t",
                            "https://www.facebook.example/\x7f", "https://www.facebook.example/\xc3\xa9",
                            "//www.facebook.example/dialog"})
        EXPECT_FALSE(hc::isSafeWebAddress(bad)) << bad;
}

// The sign-in endpoints and the redirect page take plain http on this machine
// only, so that tests can run the service on the loopback address.
TEST(SocialSettings, PlainHttpOnlyForThisMachine) {
    namespace fs = std::filesystem;
    hctest::TempDir dir{"hc-social-settings-"};
    const fs::path file = dir / "settings.json";
    std::ifstream in(std::string(HC_SOURCE_DIR) + "/assets/settings.json");
    // The settings file in the source tree is the base for every case, so the cases expected to
    // load also need that file to be valid as it stands.
    const nlohmann::json base = nlohmann::json::parse(in);
    struct Case {
        const char* url;
        bool loads;
    };
    // In the case with an @ sign, the part before it, localhost:1, is user information and the
    // real host comes after it. Comparing only the beginning of the text would take it for this
    // machine.
    const Case cases[] = {
        {"http://127.0.0.1:8123/createAuthUri", true},
        {"http://localhost:8123/createAuthUri", true},
        {"http://127.0.0.1/createAuthUri", true},
        {"http://127.0.0.1.evil.example/createAuthUri", false},
        {"http://localhost:1@evil.example/createAuthUri", false},
        {"http://localhost.evil.example/createAuthUri", false},
        {"http://auth.example/createAuthUri", false},
    };
    for (const char* field : {"FIREBASE_CREATE_AUTH_URL", "FIREBASE_VERIFY_ASSERTION_URL", "FIREBASE_REDIRECT_URL"}) {
        for (const Case& c : cases) {
            // A fresh copy for each case, so that one field alone differs from the base and a
            // refusal can be put down to it. Three fields with seven addresses make 21 loads.
            nlohmann::json s = base;
            s[field] = c.url;
            // Opening the file empties it of the previous case, and the temporary stream closes at
            // the end of the statement, before the load.
            std::ofstream(file) << s.dump();
            bool loaded = true;
            try {
                hc::AppSettings::load(file.string());
            } catch (const hc::SettingsError&) {
                loaded = false;
            }
            EXPECT_EQ(loaded, c.loads) << field << " = " << c.url;
        }
    }
}

}  // namespace
