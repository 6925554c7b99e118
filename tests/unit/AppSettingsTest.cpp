/*
 * Checks how settings are loaded from a JSON file, both the values that come out and the exact
 * text of the error when loading is refused. The fixture gives a test its own folder and a file
 * path in it; a test writes text there, then either loads it and compares fields or asks for the
 * error message. Most faulty files are made from one valid text with a single thing changed, so
 * the message can be tied to that change. The shipped settings file and a device path are loaded
 * directly instead.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "../support/TempDir.h"
#include "shell/AppSettings.h"

namespace fs = std::filesystem;
using hc::AppSettings;
using hc::SettingsError;

namespace {

// The base that other tests alter. The chat digest mixes upper and lower case so that a change of
// spelling on loading shows. The idtt entry is also searched for as literal text, so its spacing
// and value must stay in step with that search.
const char* const kValidSettings = R"({
  "vkAppId": "7712345",
  "FIREBASE_API_KEY": "AIzaSyTestTestTestTestTestTestTestTest12",
  "FIREBASE_CREATE_AUTH_URL": "https://auth.example/createAuthUri",
  "FIREBASE_VERIFY_ASSERTION_URL": "https://auth.example/verifyAssertion",
  "FIREBASE_REDIRECT_URL": "https://app.example/__/auth/handler",
  "bannerID": "unit/1", "fullID": "unit/2", "videoID": "unit/3",
  "contentServerUrl": "http://127.0.0.1:8765/modules/",
  "chatDigest": "ABCDEF0123456789abcdef0123456789abcdef0123456789abcdef0123456789",
  "stageOneDigest": "1111111111111111111111111111111111111111111111111111111111111111",
  "stageTwoDigest": "2222222222222222222222222222222222222222222222222222222222222222",
  "communityUrl": "https://vk.example/public1",
  "communityShortUrl": "https://vk.example/cats",
  "gamesCatalogUrl": "https://vk.example/games",
  "idtt": 100000001
})";

// GoogleTest builds a new fixture object for each test, so no file is carried over from one test
// to the next.
class AppSettingsTest : public ::testing::Test {
protected:
    // Sets the path without creating anything: until a test writes, the file is missing.
    void SetUp() override {
        m_file = (m_dir / "settings.json").string();
    }
    // Replaces the whole content. The stream closes on return, so the text is on disk before a
    // load follows.
    void write(const std::string& text) {
        std::ofstream out(m_file, std::ios::binary);
        out << text;
    }
    // The message of the SettingsError that loading throws, or "" when it loads.
    std::string loadError() {
        // Another exception type is not caught here, so it fails the test rather than passing as a
        // message.
        try {
            AppSettings::load(m_file);
        } catch (const SettingsError& e) {
            return e.what();
        }
        return "";
    }
    hctest::TempDir m_temp{"hc-settings-"};
    // Initialised from m_temp, so it must stay declared after it.
    const std::filesystem::path m_dir = m_temp.path();
    std::string m_file;
};

}  // namespace

TEST_F(AppSettingsTest, ShippedSettingsLoad) {
    AppSettings s = AppSettings::load(std::string(HC_SOURCE_DIR) + "/assets/settings.json");
    EXPECT_EQ(s.vkAppId, "7712345");
    EXPECT_EQ(s.FIREBASE_API_KEY.size(), 39u);
    EXPECT_EQ(s.FIREBASE_CREATE_AUTH_URL.find('?'), std::string::npos);
    EXPECT_EQ(s.contentServerUrl, "http://127.0.0.1:8765/modules/");
    EXPECT_EQ(s.idtt, 100000001);
}

TEST_F(AppSettingsTest, ValidFileFillsEveryField) {
    write(kValidSettings);
    AppSettings s = AppSettings::load(m_file);
    EXPECT_EQ(s.FIREBASE_VERIFY_ASSERTION_URL, "https://auth.example/verifyAssertion");
    EXPECT_EQ(s.videoID, "unit/3");
    EXPECT_EQ(s.gamesCatalogUrl, "https://vk.example/games");
    // Digests are kept in one spelling so they compare as text.
    EXPECT_EQ(s.chatDigest, "abcdef0123456789abcdef0123456789abcdef0123456789abcdef0123456789");
    EXPECT_EQ(s.idtt, 100000001);
}

TEST_F(AppSettingsTest, EachFaultGivesOneMessageNamingFileAndField) {
    struct Case {
        const char* field;
        nlohmann::json value;  // null removes the field
        const char* problem;
    };
    // One digit over the 64 a digest needs. The cases below also try 63, one too few, and 63 plus
    // a 'g', which has the right length but a wrong character.
    const std::string tooLong(65, 'a');
    const Case cases[] = {
        {"videoID", nullptr, "is missing"},
        {"idtt", nullptr, "is missing"},
        {"videoID", 5, "must be a text"},
        {"bannerID", "", "is empty"},
        {"communityUrl", nlohmann::json::array(), "must be a text"},
        {"vkAppId", 7712345, "must be a text"},
        {"vkAppId", "77a12", "must hold digits only"},
        {"FIREBASE_API_KEY", "AIza key&x=1", "must hold letters and digits only"},
        {"FIREBASE_CREATE_AUTH_URL", "http://auth.example/createAuthUri", "must be an https:// address"},
        {"FIREBASE_VERIFY_ASSERTION_URL", "https://auth.example/verifyAssertion?key=x",
         "must be the bare endpoint, without '?' or '#'"},
        {"FIREBASE_REDIRECT_URL", "javascript:alert(1)", "must be an https:// address"},
        {"contentServerUrl", "http://127.0.0.1:8765/modules", "must end with '/'"},
        {"contentServerUrl", "file:///etc/", "must be an http:// or https:// address"},
        {"gamesCatalogUrl", "vk.com/games", "must be an http:// or https:// address"},
        {"chatDigest", std::string(63, '0'), "must be 64 hexadecimal digits"},
        {"stageOneDigest", tooLong, "must be 64 hexadecimal digits"},
        {"stageTwoDigest", std::string(63, '0') + "g", "must be 64 hexadecimal digits"},
        {"idtt", "100000001", "must be a whole number"},
        {"idtt", 1.5, "must be a whole number"},
        {"idtt", 0, "must be a positive whole number"},
        {"idtt", -5, "must be a positive whole number"},
        {"idtt", 18446744073709551615ull, "is too large"},
        // A line break would end a log or call line early; a blank breaks an address.
        {"FIREBASE_CREATE_AUTH_URL", "https://auth.example/create\nAuthUri", "must not hold control characters"},
        {"FIREBASE_REDIRECT_URL", "https://app.example/__/auth/handler\r", "must not hold control characters"},
        {"contentServerUrl", "http://127.0.0.1:8765/mod\tules/", "must not hold control characters"},
        {"communityUrl", "https://vk.example/public1\x7f", "must not hold control characters"},
        {"gamesCatalogUrl", "https://vk.example/ games", "must not hold blanks"},
        {"communityShortUrl", " https://vk.example/cats", "must not hold blanks"},
        {"FIREBASE_VERIFY_ASSERTION_URL", "https://auth.example/verify Assertion", "must not hold blanks"},
        {"bannerID", "unit/1\nad presentVideo", "must not hold control characters"},
    };
    for (const Case& c : cases) {
        // Parsed afresh for each case, so a fault from the previous one cannot linger.
        nlohmann::json j = nlohmann::json::parse(kValidSettings);
        if (c.value.is_null()) {
            j.erase(c.field);
        } else {
            j[c.field] = c.value;
        }
        // dump() escapes control characters, so the file stays valid JSON and the fault lies in
        // the decoded value, not in the syntax.
        write(j.dump());
        EXPECT_EQ(loadError(), "settings file '" + m_file + "': field '" + c.field + "' " + c.problem)
            << c.field << " = " << c.value.dump();
    }
}

TEST_F(AppSettingsTest, UnreadableOrMalformedFileIsNamed) {
    const std::string where = "settings file '" + m_file + "'";
    EXPECT_EQ(loadError(), where + " cannot be read");

    write("{\"vkAppId\": \"1\",");
    std::string malformed = loadError();
    // rfind with position 0 tests for a prefix; the rest is left open and printed on failure.
    EXPECT_EQ(malformed.rfind(where + " is not valid JSON: ", 0), 0u) << malformed;

    write("[1, 2]");
    EXPECT_EQ(loadError(), where + " must hold a JSON object");

    // An empty file can be read, so it counts as malformed rather than unreadable.
    write("");
    EXPECT_EQ(loadError().rfind(where + " is not valid JSON: ", 0), 0u);
}

TEST_F(AppSettingsTest, NumbersOutOfRangeNameTheirField) {
    struct Case {
        const char* json;  // put in place of the idtt line
        const char* field;
    };
    // A double ends near 1.8e308, so these are spliced in as text: a parsed JSON value could not
    // carry them. In the last case idtt stays valid and the bad number sits two levels down, yet
    // the message names the top-level field.
    const Case cases[] = {
        {"\"idtt\": 1e400", "idtt"},
        {"\"idtt\": -1e400", "idtt"},
        {"\"idtt\": 100000001, \"extra\": {\"deep\": [1, 2e999]}", "extra"},
    };
    const std::string valid = kValidSettings;
    const std::string idttLine = "\"idtt\": 100000001";
    for (const Case& c : cases) {
        std::string text = valid;
        text.replace(text.find(idttLine), idttLine.size(), c.json);
        write(text);
        EXPECT_EQ(loadError(), "settings file '" + m_file + "': field '" + c.field + "' is a number out of range")
            << c.json;
    }
}

TEST_F(AppSettingsTest, OnlyARegularFileOfAtMostOneMebibyteIsRead) {
    const std::string where = "settings file '" + m_file + "'";
    // A pipe nobody writes to must not hang the start.
    ASSERT_EQ(mkfifo(m_file.c_str(), 0600), 0);
    EXPECT_EQ(loadError(), where + " is not a regular file");
    // The name must be free again before a folder can take it.
    fs::remove(m_file);

    fs::create_directory(m_file);
    EXPECT_EQ(loadError(), where + " is not a regular file");
    fs::remove(m_file);

    // Padding is blanks after the object, so only the size can make it fail.
    std::string text = kValidSettings;
    // Pads to exactly 1048576 bytes, the largest size accepted; the next write adds one byte and
    // must be refused.
    write(text + std::string((1 << 20) - text.size(), ' '));
    EXPECT_EQ(loadError(), "");
    write(text + std::string((1 << 20) - text.size() + 1, ' '));
    EXPECT_EQ(loadError(), where + " is larger than 1 MiB");

    // A device that never ends.
    try {
        // loadError() reads the fixture's own file, so this path needs its own try block.
        AppSettings::load("/dev/zero");
        ADD_FAILURE() << "/dev/zero loaded";
    } catch (const SettingsError& e) {
        EXPECT_STREQ(e.what(), "settings file '/dev/zero' is not a regular file");
    }
}

TEST_F(AppSettingsTest, MessagesNeverRepeatTheKey) {
    nlohmann::json j = nlohmann::json::parse(kValidSettings);
    // The blank breaks the letters-and-digits rule, which leads to a message about this very
    // field.
    j["FIREBASE_API_KEY"] = "SECRETsecret 123";
    write(j.dump());
    EXPECT_EQ(loadError().find("SECRET"), std::string::npos);
}
