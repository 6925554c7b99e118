// The web sign-in played through the headless driver, with the sign-in service
// on a loopback server the settings point at: the road from the kfc tap to the
// stored profile, the handler-page tests, the player giving up, and answers of
// every bad shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../support/LoopbackServer.h"
#include "DriverRun.h"

namespace fs = std::filesystem;
using hctest::DriverResult;
using hctest::TempDir;
using testsupport::LoopbackServer;

namespace {

// SetUp writes this into the settings, the tests expect it as continueUri, and Accepted starts
// with it. The three must agree, so they share one constant.
const std::string Redirect = "https://cats-project.example/__/auth/handler";
// Long and unusual, so that a plain substring search for it in expectNoSecrets does not hit some
// other text by chance.
const std::string SessionId = "SESSION-7f3a9c41d2e8b6";
// The expected "web load" line shows this address without its query, so client_id and state are
// not part of what the driver prints.
const std::string AuthUri = "https://www.facebook.example/dialog/oauth?client_id=42&state=STATE-91c2d7";
const std::string Code = "ONE-TIME-CODE-5b8e2a";
const std::string Accepted = Redirect + "?code=" + Code + "&state=s";
// The script opening most tests share. The closing "calls" matters: it prints the calls made since
// the last "calls", so start-up calls come out here and later ones can be counted for the tap
// alone.
const char* const Start = "start\nadvance 1600\ncalls\n";

// A good answer. The tests expect a sign-in to start from it although "kind" is of no use to the
// game, so unknown fields must not spoil an answer.
std::string createAuthAnswer() {
    return nlohmann::json{{"sessionId", SessionId}, {"authUri", AuthUri}, {"kind", "identitytoolkit#x"}}.dump();
}

std::string verifyAnswer(const std::string& name, const std::string& photo) {
    return nlohmann::json{{"displayName", name},
                          {"federatedId", "http://facebook.com/" + name},
                          {"photoUrl", photo},
                          {"idToken", "ID-TOKEN-never-kept"},
                          {"refreshToken", "REFRESH-TOKEN-never-kept"}}
        .dump();
}

// rfind with position 0 can match only at the start of a line, so this is a starts-with test. Use
// it where the tail of a line varies, such as the body after a POST address.
int countStarting(const DriverResult& r, const std::string& prefix) {
    return static_cast<int>(
        std::count_if(r.lines.begin(), r.lines.end(), [&](const auto& l) { return l.rfind(prefix, 0) == 0; }));
}

// gtest builds a new fixture for each test, so tests share nothing. Within one test, though, all
// runs use the same directory and server: a profile stored by one run is there in the next, and
// the server's list of requests goes on growing.
class SignInTest : public ::testing::Test {
protected:
    // Starts from the shipped settings and replaces just the three sign-in addresses, so the rest
    // is tested as shipped. It also sets the default answers; the redirect test calls it again by
    // hand to get those back.
    void SetUp() override {
        std::ifstream in(std::string(HC_SOURCE_DIR) + "/assets/settings.json");
        nlohmann::json s = nlohmann::json::parse(in);
        // Read, not replaced: the tests then look for the very key the game sends. A missing entry
        // is null here, and get throws, which fails the test before any run.
        apiKey = s["FIREBASE_API_KEY"].get<std::string>();
        s["FIREBASE_CREATE_AUTH_URL"] = server.url("/createAuthUri");
        s["FIREBASE_VERIFY_ASSERTION_URL"] = server.url("/verifyAssertion");
        s["FIREBASE_REDIRECT_URL"] = Redirect;
        settings = dir.path() / "settings.json";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before any driver run reads the file.
        std::ofstream(settings) << s.dump(2);
        server.body("/createAuthUri", createAuthAnswer(), "application/json");
        server.body("/verifyAssertion", verifyAnswer("Мурка", server.url("/photo.png")), "application/json");
        // The photo fails by default, so what the tests expect of name, score and store must hold
        // without a picture.
        server.status("/photo.png", 404);
    }

    // Plays one script with the changed settings and then loads the log of that run into
    // stderrText. The text is replaced each time, so checks on the log must come before the next
    // run.
    DriverResult run(const std::string& script) {
        auto r = hctest::runDriver(script, dir.path(), {"--settings", settings.string()});
        std::ifstream err(dir.path() / "stderr.txt");
        std::stringstream text;
        text << err.rdbuf();
        stderrText = text.str();
        return r;
    }

    // The sign-in's secrets never reach the driver's lines or the log.
    void expectNoSecrets(const DriverResult& r) {
        // Pass the result of the latest run: the lines come from the argument, but the log comes
        // from stderrText, which holds that run only. The key, the session and the code are
        // searched for as plain text.
        for (const std::string& secret : {apiKey, SessionId, Code}) {
            for (const auto& line : r.lines) EXPECT_EQ(line.find(secret), std::string::npos) << line;
            EXPECT_EQ(stderrText.find(secret), std::string::npos) << secret;
        }
    }

    // Filters the requests of the whole test, not of the latest run. Tests with several runs
    // therefore take back() or compare the size before and after.
    std::vector<LoopbackServer::Received> received(const std::string& path) {
        std::vector<LoopbackServer::Received> out;
        for (auto& r : server.received())
            if (r.path == path) out.push_back(r);
        return out;
    }

    LoopbackServer server;
    TempDir dir;
    fs::path settings;
    std::string apiKey;
    std::string stderrText;
};

TEST_F(SignInTest, FromTheTapToTheStoredProfileShownAgainInTheNextRun) {
    // Atomic because the handler runs on a server thread while the test waits in run.
    std::atomic<bool> keyGiven{false};
    // Replaces the default answer with the same one plus a look at the key. The key has to be
    // checked here, since the driver's lines show it as <redacted>.
    server.handle("/createAuthUri", [&](const httplib::Request& req, httplib::Response& res) {
        keyGiven = req.get_param_value("key") == apiKey;
        res.set_content(createAuthAnswer(), "application/json");
    });
    // The score is stored before the start. "get kfc visible" stands on both sides of the first
    // net-wait, to see the button before and after the answer. The login page comes first as an
    // address that must not end the sign-in; only the handler address after it does.
    auto r = run(std::string("store-set /localhost score text 42\n") + Start +
                 "tap kfc\n"
                 "get kfc visible\n"
                 "net-wait 5000\n"
                 "get kfc visible\nget kvk visible\n"
                 "calls\n"
                 "web-location https://www.facebook.example/login?next=1\n"
                 "web-location " +
                 Accepted +
                 "\n"
                 "calls\n"
                 "net-wait 5000\n"
                 "get bb text\nget bb1 text\nget bb visible\nget bb1 visible\nget bb3 visible\nget sou visible\n"
                 "store /localhost name\nstore /localhost fid\nstore /localhost ph\nstore /localhost fac\n"
                 "net-wait 5000\ncalls\n");
    ASSERT_EQ(r.exitCode, 0);
    // Nothing visible changes before the answer; then the buttons go.
    EXPECT_TRUE(r.has("kfc visible true"));
    EXPECT_TRUE(r.has("kfc visible false"));
    EXPECT_TRUE(r.has("kvk visible false"));
    // Compared as text, so the order of the two fields counts here, unlike in the parsed
    // comparison of the received body below.
    const std::string createLine = "http POST " + server.url("/createAuthUri") + "?key=<redacted> " +
                                   R"({"continueUri":")" + Redirect + R"(","providerId":"facebook.com"})";
    EXPECT_TRUE(r.has(createLine));
    EXPECT_TRUE(r.has("web create"));
    EXPECT_TRUE(r.has("web viewport 0 0 960 540"));
    EXPECT_TRUE(r.has("web load https://www.facebook.example/dialog/oauth"));
    EXPECT_TRUE(r.has("web dispose"));
    EXPECT_TRUE(
        r.has("http POST " + server.url("/verifyAssertion") +
              R"(?key=<redacted> {"requestUri":"<redacted>","sessionId":"<redacted>","returnSecureToken":true})"));
    // Two addresses were visited and one request went out: the login page on the other host was
    // not taken for the handler.
    EXPECT_EQ(countStarting(r, "http POST " + server.url("/verifyAssertion")), 1);
    EXPECT_TRUE(keyGiven);

    // What the service got: the two bodies exactly, with the JSON header.
    auto creates = received("/createAuthUri");
    ASSERT_EQ(creates.size(), 1u);
    // Parsing both sides makes field order and spacing irrelevant, but an extra or missing field
    // still fails.
    EXPECT_EQ(nlohmann::json::parse(creates[0].body),
              (nlohmann::json{{"continueUri", Redirect}, {"providerId", "facebook.com"}}));
    auto verifies = received("/verifyAssertion");
    ASSERT_EQ(verifies.size(), 1u);
    // requestUri must be the whole address with its code. The server's copy is the only place to
    // see that, as the driver's line hides the value.
    EXPECT_EQ(nlohmann::json::parse(verifies[0].body),
              (nlohmann::json{{"requestUri", Accepted}, {"sessionId", SessionId}, {"returnSecureToken", true}}));
    for (const auto& got : {creates[0], verifies[0]}) {
        auto type = got.headers.find("Content-Type");
        ASSERT_NE(type, got.headers.end());
        EXPECT_EQ(type->second, "application/json");
    }

    // Stored and shown: the score in bb1, bb3 shown without being filled.
    EXPECT_TRUE(r.has("bb text \"Мурка\""));
    EXPECT_TRUE(r.has("bb1 text \"42\""));
    for (const char* o : {"bb", "bb1", "bb3", "sou"}) EXPECT_TRUE(r.has(std::string(o) + " visible true")) << o;
    EXPECT_TRUE(r.has("text \"Мурка\""));
    EXPECT_TRUE(r.has("text \"http://facebook.com/Мурка\""));
    EXPECT_TRUE(r.has("text \"" + server.url("/photo.png") + "\""));
    EXPECT_TRUE(r.has("text \"1\""));
    EXPECT_TRUE(r.has("http GET " + server.url("/photo.png")));
    expectNoSecrets(r);

    // Nothing is set up for this run, so name and score can come only from the store the first run
    // left in the same directory. Unlike right after the sign-in, bb3 stays hidden.
    auto again =
        run("start\nget bb text\nget bb1 text\nget bb visible\nget bb3 visible\nget kfc visible\n"
            "get kvk visible\n");
    EXPECT_TRUE(again.has("bb text \"Мурка\""));
    EXPECT_TRUE(again.has("bb1 text \"42\""));
    EXPECT_TRUE(again.has("bb visible true"));
    EXPECT_TRUE(again.has("bb3 visible false"));
    EXPECT_TRUE(again.has("kfc visible false"));
    EXPECT_TRUE(again.has("kvk visible false"));
}

TEST_F(SignInTest, HandlerAddressesAcceptedOnTheRedirectOriginOnly) {
    struct Case {
        const char* what;
        std::string address;
        // Decides all the outcomes together: the view closes, one verify request goes out and fac
        // becomes "1", or none of this happens.
        bool accepted;
    };
    // What the table pins down: a query that starts with code passes even with an error after it,
    // while an error in the fragment or at the start of the query does not. The match is
    // case-sensitive, so "ERROR=1" is no error. Another origin fails even with the right path and
    // a code.
    const Case cases[] = {
        {"code form with error", Redirect + "?code=abc&error=x", true},
        {"fragment form with error", Redirect + "#state=abc&error=denied", false},
        {"query starting with error", Redirect + "?error=access_denied", false},
        {"fragment form, ERROR in capitals", Redirect + "#state=abc&ERROR=1", true},
        {"foreign origin", "https://evil.example/__/auth/handler?code=abc", false},
    };
    for (const Case& c : cases) {
        // Each case starts without a stored profile, so kfc is there to tap.
        auto r = run("store-set /localhost fac text 0\n" + std::string(Start) +
                     "tap kfc\nnet-wait 5000\ncalls\nweb-location " + c.address +
                     "\ncalls\nnet-wait 5000\nstore /localhost fac\n");
        ASSERT_EQ(r.exitCode, 0) << c.what;
        EXPECT_EQ(r.has("web dispose"), c.accepted) << c.what;
        // The lines belong to this run alone, so the count is 1 or 0. The server's list holds
        // earlier cases too, which is why the body is taken from back() below.
        EXPECT_EQ(countStarting(r, "http POST " + server.url("/verifyAssertion")), c.accepted ? 1 : 0) << c.what;
        EXPECT_EQ(r.has("text \"1\""), c.accepted) << c.what;
        if (c.accepted) {
            auto verifies = received("/verifyAssertion");
            ASSERT_FALSE(verifies.empty());
            // The address is passed on whole, fragment included: the accepted "#state=abc&ERROR=1"
            // case must arrive with that tail.
            EXPECT_EQ(nlohmann::json::parse(verifies.back().body)["requestUri"], c.address) << c.what;
        }
    }
}

TEST_F(SignInTest, APlayerWhoClosesTheViewCanTryAgain) {
    // Closing the window and the back key are the two ways out of the view.
    for (const char* wayOut : {"web-close", "back"}) {
        // One script plays the tap, the way out, a look at the menu and store, and a second tap.
        // Nothing is stored in the first round, so the second round starts from the same state in
        // the same directory.
        auto r = run(std::string(Start) + "tap kfc\nnet-wait 5000\ncalls\n" + wayOut +
                     "\nadvance 100\ncalls\nget kfc visible\nget kvk visible\n"
                     "store /localhost fac\nstore /localhost name\n"
                     "tap kfc\nnet-wait 5000\ncalls\n");
        ASSERT_EQ(r.exitCode, 0) << wayOut;
        EXPECT_TRUE(r.has("web dispose")) << wayOut;
        EXPECT_EQ(countStarting(r, "http POST " + server.url("/verifyAssertion")), 0) << wayOut;
        EXPECT_TRUE(r.has("kfc visible true")) << wayOut;
        EXPECT_TRUE(r.has("kvk visible true")) << wayOut;
        // fac reads "0" although the script never sets it, while the name was never written and
        // reads as "missing".
        EXPECT_TRUE(r.has("text \"0\"")) << wayOut;
        EXPECT_TRUE(r.has("missing")) << wayOut;
        // One view for the first tap and one for the second: giving up must also end the pending
        // sign-in, or the second tap would be ignored like those in the next test.
        EXPECT_EQ(countStarting(r, "web create"), 2) << wayOut;
    }
}

TEST_F(SignInTest, ASecondTapWhileTheRequestIsOutSendsNothingMore) {
    // All three taps come before net-wait, so the second and third fall while the first request is
    // still unanswered.
    auto r = run(std::string(Start) + "tap kfc\ntap kfc\ntap kfc\nnet-wait 5000\ncalls\n");
    EXPECT_EQ(countStarting(r, "http POST " + server.url("/createAuthUri")), 1);
    EXPECT_EQ(countStarting(r, "web create"), 1);
}

// Each tap gets the next answer; none opens a view, and the menu stays as it
// was, ready for the next tap. The last, good answer opens the view.
TEST_F(SignInTest, CreateAuthAnswersThatCannotStartASignIn) {
    // Ten bad answers, then a good one. They cover text that is no JSON, a missing field,
    // addresses that are not https, a number as session, two objects in a row, an object inside an
    // array, a session of 204800 characters and a good body under status 500. The javascript case
    // needs the x delimiter, because its text contains the two characters that end a plain raw
    // string.
    const std::vector<std::pair<int, std::string>> answers = {
        {200, "not json at all"},
        {200, R"({"authUri":")" + AuthUri + R"("})"},
        {200, R"({"sessionId":")" + SessionId + R"("})"},
        {200, R"x({"sessionId":")x" + SessionId + R"x(","authUri":"javascript:alert(1)"})x"},
        {200, R"({"sessionId":")" + SessionId + R"(","authUri":"file:///etc/passwd"})"},
        {200, R"({"sessionId":7,"authUri":")" + AuthUri + R"("})"},
        {200, createAuthAnswer() + createAuthAnswer()},
        {200, "[" + createAuthAnswer() + "]"},
        {200, R"({"sessionId":")" + std::string(200 * 1024, 'x') + R"(","authUri":")" + AuthUri + R"("})"},
        {500, createAuthAnswer()},
        {200, createAuthAnswer()},
    };
    std::atomic<size_t> next{0};
    server.handle("/createAuthUri", [&](const httplib::Request&, httplib::Response& res) {
        // Takes the answers in order. The cap keeps an unexpected extra request on the last entry
        // rather than past the end, so the test fails on its count and not by a bad read.
        const auto& [status, body] = answers[std::min(next++, answers.size() - 1)];
        res.status = status;
        res.set_content(body, "application/json");
    });
    std::string script = Start;
    // The wait after each tap is needed: a tap made while a request is out sends nothing, and the
    // answers would no longer match the taps.
    for (size_t i = 0; i < answers.size(); ++i) script += "tap kfc\nnet-wait 5000\nget kfc visible\n";
    script += "calls\ntap igrap\nget igra visible\n";
    auto r = run(script);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(countStarting(r, "http POST " + server.url("/createAuthUri")), static_cast<int>(answers.size()));
    // With 11 answers there are 11 requests, kfc is still visible after 10 of them, and the last
    // one hides it and gives the single "web create".
    EXPECT_EQ(countStarting(r, "kfc visible true"), static_cast<int>(answers.size() - 1));
    EXPECT_EQ(countStarting(r, "web create"), 1);
    EXPECT_TRUE(r.has("igra visible true"));
    expectNoSecrets(r);
}

TEST_F(SignInTest, VerifyAnswersThatNameNoAccountStoreNothing) {
    // An account needs a federatedId that is a string of reasonable length in an answer with a
    // good status. Each entry breaks one of these: no JSON, no id, a number as id, 204800
    // characters, and status 400 with an otherwise good body.
    const std::pair<int, std::string> answers[] = {
        {200, "<html>not json</html>"},
        {200, R"({"displayName":"Мурка","photoUrl":"https://p.example/1.jpg"})"},
        {200, R"({"displayName":"Мурка","federatedId":12345})"},
        {200, R"({"federatedId":")" + std::string(200 * 1024, 'f') + R"("})"},
        {400, verifyAnswer("Мурка", "x")},
    };
    for (const auto& [status, body] : answers) {
        server.handle("/verifyAssertion",
                      [status = status, body = body](const httplib::Request&, httplib::Response& res) {
                          res.status = status;
                          res.set_content(body, "application/json");
                      });
        // No reset of the store is needed between turns: nothing may be stored, and a profile kept
        // by mistake would also hide kfc from the next turn's tap.
        auto r = run(std::string(Start) + "tap kfc\nnet-wait 5000\nweb-location " + Accepted +
                     "\nnet-wait 5000\nstore /localhost fac\nstore /localhost name\nget bb1 visible\n"
                     "get kfc visible\ntap igrap\nget igra visible\n");
        ASSERT_EQ(r.exitCode, 0) << body.substr(0, 40);
        EXPECT_TRUE(r.has("text \"0\"")) << body.substr(0, 40);
        EXPECT_TRUE(r.has("missing")) << body.substr(0, 40);
        EXPECT_TRUE(r.has("bb1 visible false")) << body.substr(0, 40);
        // As after any failed verify: the buttons stay hidden until the menu is entered again.
        EXPECT_TRUE(r.has("kfc visible false")) << body.substr(0, 40);
        EXPECT_TRUE(r.has("igra visible true")) << body.substr(0, 40);
    }
}

TEST_F(SignInTest, AnAcceptedAddressTwiceVerifiesOnce) {
    // The view is gone after the first: the second address has nowhere to arrive.
    auto r = run(std::string(Start) + "tap kfc\nnet-wait 5000\nweb-location " + Accepted + "\nweb-location " +
                 Accepted + "\nnet-wait 5000\ncalls\n");
    EXPECT_EQ(countStarting(r, "http POST " + server.url("/verifyAssertion")), 1);
    EXPECT_TRUE(r.has("error: web-location: no web view is open"));
}

TEST_F(SignInTest, AnswersAfterTheMenuWasLeft) {
    // The create-auth answer comes while the help pages are shown: no view opens.
    auto early = run(std::string(Start) + "tap kfc\ntap faq\nnet-wait 5000\nscreen\ncalls\n");
    EXPECT_TRUE(early.has("4"));
    EXPECT_EQ(countStarting(early, "web create"), 0);

    // The verify answer comes while away: stored, and shown on the way back.
    auto late = run(std::string(Start) + "tap kfc\nnet-wait 5000\nweb-location " + Accepted +
                    "\ntap faq\nnet-wait 5000\nscreen\nstore /localhost fac\ntap nazads\nget bb text\n"
                    "get bb visible\n");
    ASSERT_EQ(late.exitCode, 0);
    EXPECT_TRUE(late.has("4"));
    EXPECT_TRUE(late.has("text \"1\""));
    EXPECT_TRUE(late.has("bb text \"Мурка\""));
    EXPECT_TRUE(late.has("bb visible true"));
}

TEST_F(SignInTest, ASecondSignInAfterAVkLogoutOverwritesTheProfile) {
    std::atomic<int> n{0};
    server.handle("/verifyAssertion", [&](const httplib::Request&, httplib::Response& res) {
        // The first request gets "Мурка" with /p0, the second "Барсик" with /p1, so old and new
        // profile differ in every text field.
        int k = n++;
        res.set_content(verifyAnswer(k == 0 ? "Мурка" : "Барсик", server.url("/p" + std::to_string(k))),
                        "application/json");
    });
    // Run only for the profile it leaves in the store; the next run starts with that in place.
    run(std::string(Start) + "tap kfc\nnet-wait 5000\nweb-location " + Accepted + "\nnet-wait 5000\n");
    // The VK login gives access to the panel, and its logout brings kfc back although a web
    // profile is stored. store-trace is switched on after that, so the trace starts just before
    // the second sign-in.
    auto r = run("vk-manufacturer Android\nvk-logged-in yes\n" + std::string(Start) +
                 "tap nastr\ntap nastro/vk1\nget kfc visible\nstore-trace yes\ntap kfc\nnet-wait 5000\n"
                 "web-location " +
                 Accepted + "\nnet-wait 5000\ncalls\nget bb text\n");
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.has("kfc visible true"));
    std::vector<std::string> writes;
    for (const auto& l : r.lines)
        if (l.rfind("store ", 0) == 0) writes.push_back(l);
    // The comparison is exact in content and order: name, fid and ph come before the fac flag, and
    // one flush closes the set. An extra write fails it as well.
    EXPECT_EQ(writes, (std::vector<std::string>{"store set /localhost name text \"Барсик\"",
                                                "store set /localhost fid text \"http://facebook.com/Барсик\"",
                                                "store set /localhost ph text \"" + server.url("/p1") + "\"",
                                                "store set /localhost fac text \"1\"", "store flush /localhost"}));
    EXPECT_TRUE(r.has("bb text \"Барсик\""));
}

}  // namespace

namespace {

// The sign-in service answers with a redirect to a second server: the game
// follows neither request there. A redirect is no answer: the create-auth tap
// leaves the menu as it was, the verify request stores nothing, and the second
// server never sees the code, the session or the key.
TEST_F(SignInTest, RedirectsOfTheSignInRequestsAreNeverFollowed) {
    // Gives good answers on purpose. If a redirect were followed, the sign-in would go on and show
    // up as a view or a stored name, besides the request recorded here.
    LoopbackServer elsewhere;
    elsewhere.body("/createAuthUri", createAuthAnswer(), "application/json");
    elsewhere.body("/verifyAssertion", verifyAnswer("Чужой", "x"), "application/json");
    // The codes differ in what a following client would do: 303 asks for a GET, while 307 and 308
    // repeat the POST with its body, which would carry the code and session along.
    for (int status : {301, 302, 303, 307, 308}) {
        for (const char* path : {"/createAuthUri", "/verifyAssertion"}) {
            // Puts both default answers back, since the turn before left a redirect on the other
            // path. Without this the verify turn would already fail at create-auth and never reach
            // the request it is about.
            SetUp();
            // Earlier turns may have left requests in the list, so the check is for exactly one
            // more.
            const size_t before = received(path).size();
            server.handle(path, [&, status, path](const httplib::Request&, httplib::Response& res) {
                res.set_redirect(elsewhere.url(path), status);
            });
            auto r = run(std::string(Start) + "tap kfc\nnet-wait 5000\nget kfc visible\nget kvk visible\ncalls\n" +
                         (std::string(path) == "/verifyAssertion" ? "web-location " + Accepted + "\n" : "") +
                         "net-wait 5000\nstore /localhost fac\nstore /localhost name\nget bb1 visible\n");
            const std::string what = std::to_string(status) + " " + path;
            ASSERT_EQ(r.exitCode, 0) << what;
            EXPECT_EQ(received(path).size(), before + 1) << what;
            EXPECT_TRUE(r.has("missing")) << what;  // no name stored
            EXPECT_TRUE(r.has("bb1 visible false")) << what;
            // The buttons are checked for this path only. In a verify turn the view has opened,
            // and the buttons are already hidden by then.
            if (std::string(path) == "/createAuthUri") {
                EXPECT_TRUE(r.has("kfc visible true")) << what;
                EXPECT_TRUE(r.has("kvk visible true")) << what;
                EXPECT_EQ(countStarting(r, "web create"), 0) << what;
            }
            expectNoSecrets(r);
        }
    }
    EXPECT_TRUE(elsewhere.received().empty());
}

// An authUri that is not one plain https address opens nothing, and the menu
// stays as it was: a line break would forge call lines or a second command.
TEST_F(SignInTest, AnAuthUriWithALineBreakOrABlankLeavesTheMenuAsItWas) {
    // Looks just like a real call line, so an address printed raw would add a call that was never
    // made.
    const std::string forgedLine = "web dispose";
    // Line feed, carriage return, blank, tab, a leading line feed and a zero byte. The last is
    // built with a count, because a "\0" literal would be read as an empty C string and add
    // nothing.
    for (const std::string& uri : {AuthUri + "\n" + forgedLine, AuthUri + "\r\nX: 1", AuthUri + " x",
                                   AuthUri + "\t", "\n" + AuthUri, AuthUri + std::string(1, '\0')}) {
        server.body("/createAuthUri", nlohmann::json{{"sessionId", SessionId}, {"authUri", uri}}.dump(),
                    "application/json");
        auto r = run(std::string(Start) + "tap kfc\nnet-wait 5000\nget kfc visible\nget kvk visible\ncalls\n");
        ASSERT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.has("kfc visible true")) << uri;
        EXPECT_TRUE(r.has("kvk visible true")) << uri;
        // The blank after "web" makes the prefix cover create, viewport, load and dispose alike.
        EXPECT_EQ(countStarting(r, "web "), 0) << uri;
        EXPECT_FALSE(r.has(forgedLine)) << uri;
    }
}

// Once the sign-in has ended (accepted, given up, or by a failed verify), the
// back key on the menu has no view to close: it brings no sign-in button back.
TEST_F(SignInTest, TheBackKeyAfterASignInLeavesTheMenuAsTheSignInLeftIt) {
    for (bool good : {true, false}) {
        // Changes the server for the second turn and is not undone, so the good turn has to come
        // first.
        if (!good) server.status("/verifyAssertion", 500);
        // fac is reset because the good turn leaves a profile that would hide kfc in the next one.
        // The back key is pressed twice, with time to act after each press.
        auto r = run("store-set /localhost fac text 0\n" + std::string(Start) + "tap kfc\nnet-wait 5000\nweb-location " +
                     Accepted + "\nnet-wait 5000\nback\nadvance 100\nback\nadvance 100\nget kfc visible\nget kvk visible\n"
                     "get bb1 visible\nscreen\ncalls\n");
        ASSERT_EQ(r.exitCode, 0) << good << r.lineStarting("error");
        EXPECT_TRUE(r.has("kfc visible false")) << good;
        EXPECT_TRUE(r.has("kvk visible false")) << good;
        EXPECT_TRUE(r.has(good ? "bb1 visible true" : "bb1 visible false")) << good;
        // The one dispose belongs to the accepted address; a second would mean that a back key had
        // closed a view again.
        EXPECT_EQ(countStarting(r, "web dispose"), 1) << good;
        EXPECT_EQ(countStarting(r, "http POST " + server.url("/verifyAssertion")), 1) << good;
    }
}

}  // namespace

namespace {

// Lines hide values by their names only. A session id as short as "http" is
// hidden in the verify body and nowhere else, and the photo address's token
// is hidden while the rest of the address stays readable.
TEST_F(SignInTest, CallsAndLogHideNamedValuesAndTouchNothingElse) {
    // If values were hidden by searching for their text, this session would also blot out the
    // start of "http POST" and of every address. The full lines expected below would then not
    // appear.
    server.body("/createAuthUri", nlohmann::json{{"sessionId", "http"}, {"authUri", AuthUri}}.dump(),
                "application/json");
    // One harmless parameter and one named token in the same query: size=100 must stay readable
    // next to the hidden value.
    const std::string photo = server.url("/photo.png") + "?size=100&access_token=PHOTO-TOKEN-4d2a";
    server.body("/verifyAssertion", verifyAnswer("Мурка", photo), "application/json");
    // The first wait after the address is for the verify answer, the second for the photo request
    // that follows from it.
    auto r = run("store-set /localhost fac text 0\n" + std::string(Start) + "tap kfc\nnet-wait 5000\nweb-location " +
                 Accepted + "\nnet-wait 5000\nnet-wait 5000\ncalls\n");
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(
        r.has("http POST " + server.url("/verifyAssertion") +
              R"(?key=<redacted> {"requestUri":"<redacted>","sessionId":"<redacted>","returnSecureToken":true})"));
    const std::string shownPhoto = "http GET " + server.url("/photo.png") + "?size=100&access_token=<redacted>";
    EXPECT_TRUE(r.has(shownPhoto));
    for (const auto& line : r.lines) EXPECT_EQ(line.find("PHOTO-TOKEN"), std::string::npos) << line;
    EXPECT_EQ(stderrText.find("PHOTO-TOKEN"), std::string::npos);
    // The photo's failure is logged with its address, token hidden.
    EXPECT_NE(stderrText.find(server.url("/photo.png") + "?size=100&access_token=<redacted> failed"), std::string::npos)
        << stderrText;
}

}  // namespace
