/*
 * Drives the VK bridge from both ends with a scripted extension. Calls made on VK appear as lines
 * in a call log, and statuses sent by the extension wait in the hub until a pump hands them to
 * request callbacks, event listeners or the log function. The bridge's state is class-wide, so the
 * fixture resets it before and after a test. The scripted extension numbers requests from 1, and a
 * status such as response1 finds its callbacks by that number.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/backend/headless/ScriptedExtension.h"
#include "runtime/core/CallLog.h"
#include "runtime/core/Log.h"
#include "runtime/services/DeviceInfo.h"
#include "runtime/services/ExtensionHub.h"
#include "vkbridge/VK.h"

using hc::Scope;
using hc::VK;
using hc::VKError;
using hc::VKEvent;
using nlohmann::json;

namespace {

// A game run on a phone with the scripted VK extension installed; VK's
// class-wide state starts fresh for every test.
struct VKBridgeTest : ::testing::Test {
    rt::ExtensionHub hub;
    rt::CallLog calls;
    std::shared_ptr<rt::headless::ScriptedExtension> vk;
    std::vector<std::vector<json>> logged;
    std::vector<std::string> debugLines;
    rt::LogSink previousSink;

    void SetUp() override {
        VK::reset();
        rt::DeviceInfo::setManufacturer("samsung Android");
        vk = rt::headless::installScriptedVk(hub, hc::VK::EXTENSION_ID, calls);
        // The sink captures this fixture, so the previous one is kept and put back in TearDown
        // before the fixture is destroyed.
        previousSink = rt::setLogSink([this](const std::string& line) { debugLines.push_back(line); });
    }
    void TearDown() override {
        // Drops the log function and callbacks that refer to the fixture or to locals of the
        // finished test.
        VK::reset();
        rt::DeviceInfo::resetManufacturer();
        rt::setLogSink(previousSink);
    }

    VK::LogFunction recorder() {
        return [this](const std::vector<json>& values) { logged.push_back(values); };
    }
    // A new run: VK forgets everything and the extension counts ids from 1.
    void freshRun() {
        VK::reset();
        vk = rt::headless::installScriptedVk(hub, hc::VK::EXTENSION_ID, calls);
        // take() returns the recorded lines and empties the log. The manufacturer and debugLines
        // are left as they were.
        calls.take();
        logged.clear();
    }
    void start(bool debug = false) {
        VK::init(hub, "5555", recorder(), debug);
        // Discards the record of init itself, so that a test sees just the calls it makes
        // afterwards.
        calls.take();
    }
    void status(const std::string& code, const std::string& level) {
        vk->sendStatus(code, level);
        hub.pump();
    }
    bool loggedLine(const std::vector<json>& values) const {
        for (const auto& line : logged)
            if (line == values) return true;
        return false;
    }
    std::string everythingLogged() const {
        std::string all;
        for (const auto& line : logged) all += json(line).dump() + "\n";
        for (const auto& line : debugLines) all += line + "\n";
        return all;
    }
};

// One status and what should come of it, written as "ok", "error", "event" or "log" followed by
// the dumped JSON.
struct Route {
    const char* code;
    const char* level;
    std::vector<std::string> outcome;  // empty: nothing happens
};

}  // namespace

TEST_F(VKBridgeTest, StatusCodesAreRoutedByTheTable) {
    // Comparing dumped text works because json keeps object keys sorted: "errorCode" comes before
    // "error_msg", as 'C' sorts before '_'.
    const std::vector<Route> table = {
        {"response1", R"({"response":[{"id":7}]})", {R"(ok {"response":[{"id":7}]})"}},
        {"response1", "5", {R"(ok {"data":"5"})"}},
        {"responseError1", R"({"error_msg":"x"})", {R"(error {"errorCode":"VKError","error_msg":"x"})"}},
        {"responseFailed1", "timeout", {R"(error {"data":"timeout","errorCode":"VKFail"})"}},
        // An array cannot carry errorCode: it is wrapped like any other non-object.
        {"responseError1", "[1,2]", {R"(error {"data":"[1,2]","errorCode":"VKError"})"}},
        {"AUTH_SUCCESSFUL", R"({"user_id":7})", {R"(event AUTH_SUCCESSFUL {"user_id":7})"}},
        {"FAILED", "denied", {R"(event FAILED {"data":"denied"})"}},
        {"TOKEN_INVALID", "", {R"(event TOKEN_INVALID {"data":""})"}},
        {"LOG", "hello", {R"(log {"data":"hello"})"}},
        {"AUTH_FAILED", "x", {}},
        {"response2", "{}", {}},           // no such request
        {"responseError", "{}", {}},       // empty id
        {"response", "{}", {}},            // the prefix alone
        {"resp", "{}", {}},                // shorter than the prefix
        {"", "{}", {}},
        {"Response1", "{}", {}},           // codes are case-sensitive
        {"responseErr1", "{}", {}},        // read as a success for id "Err1"
        {"something", "{}", {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(row.code) + " / " + row.level);
        // A fresh run per row makes the row's single request number 1 again, the id that the codes
        // in the table refer to.
        freshRun();
        start();
        std::vector<std::string> outcome;
        VK::api("users.get", json::object(), [&](const json& a) { outcome.push_back("ok " + a.dump()); },
                [&](const json& a) { outcome.push_back("error " + a.dump()); });
        ASSERT_EQ(vk->lastRequestId(), "1");
        // The FAILED row arrives under VKEvent::AUTH_FAILED, whose text is therefore "FAILED". The
        // literal "AUTH_FAILED" is listened for separately to show that this code raises no event.
        // The LOG listener likewise shows that LOG goes to the log function alone.
        for (const char* type : {VKEvent::AUTH_SUCCESSFUL, VKEvent::AUTH_FAILED, VKEvent::TOKEN_INVALID, "AUTH_FAILED",
                                 VKEvent::LOG}) {
            VK::addEventListener(type, "probe", [&](rt::Event& e) {
                auto& event = dynamic_cast<VKEvent&>(e);
                EXPECT_EQ(e.currentTarget(), &VK::getInstance());
                outcome.push_back("event " + event.type() + " " + event.data.dump());
            });
        }
        status(row.code, row.level);
        for (const auto& line : logged)
            if (!line.empty() && line[0] == "LOG") outcome.push_back("log " + line.at(1).dump());
        EXPECT_EQ(outcome, row.outcome);
        // The raw status is logged in any case, even when the table says nothing happens.
        EXPECT_TRUE(loggedLine({"Status Event", json{{"code", row.code}, {"level", row.level}}}));
    }
}

TEST_F(VKBridgeTest, EachRequestGetsAtMostOneCallback) {
    start();
    std::vector<std::string> got;
    auto note = [&](std::string tag) { return [&got, tag](const json& a) { got.push_back(tag + a.dump()); }; };
    VK::api("a", json::object(), note("ok1 "), note("err1 "));
    VK::api("b", json::object(), note("ok2 "), note("err2 "));
    VK::api("c", json::object(), note("ok3 "));  // no error callback
    // Answers may come out of order; the id and not the order of the calls picks the callback.
    status("response2", R"({"response":2})");
    status("response1", "[1]");
    // Request 1 was used up by its first answer, so neither this repeat nor the error after it
    // calls anything.
    status("response1", "[1]");
    status("responseError1", "{}");
    // Request 3 has no error callback, yet the error still uses it up, so the late success below
    // is ignored too.
    status("responseError3", "oops");
    status("response3", "late");
    EXPECT_EQ(got, (std::vector<std::string>{R"(ok2 {"response":2})", "ok1 [1]"}));
    EXPECT_TRUE(loggedLine({"Get requestId:", "3"}));
}

TEST_F(VKBridgeTest, ARequestIdOfAnErrorFormIsDroppedWithItsCallbacks) {
    // An extension whose request ids read like the error form of another id.
    struct OddIds : rt::Extension {
        std::string next;
        rt::ExtensionValue call(const std::string& name, const rt::ExtensionArgs&) override {
            return name == "apiCall" ? rt::ExtensionValue(next) : rt::ExtensionValue();
        }
    };
    auto odd = std::make_shared<OddIds>();
    rt::headless::removeScriptedVk(hub, hc::VK::EXTENSION_ID);
    // The factory hands out one shared object, so the test can change the next id while the bridge
    // is using it.
    hub.registerExtension(hc::VK::EXTENSION_ID, [odd] { return odd; });
    start();
    struct Case {
        const char* id;
        bool kept;
    };
    // An answer to id "Error5" would come as responseError5, which reads as an error for id "5",
    // so its callbacks could never be matched. "Err5" gives responseErr5, which is not the error
    // form and reads as a success for "Err5".
    for (Case c : {Case{"Error5", false}, Case{"Failed5", false}, Case{"5", true}, Case{"Err5", true}}) {
        SCOPED_TRACE(c.id);
        odd->next = c.id;
        debugLines.clear();
        auto held = std::make_shared<int>(0);
        std::weak_ptr<int> watch = held;
        VK::api("users.get", json::object(), [held](const json&) {}, [held](const json&) {});
        // From here only the callbacks stored by the bridge can keep the int alive, so an expired
        // watch means that both were released.
        held.reset();
        EXPECT_EQ(!watch.expired(), c.kept) << "the callbacks are kept only for an id an answer can name";
        bool saidDropped = false;
        // The notice reaches the log sink although start() left debug output off.
        for (const auto& line : debugLines) saidDropped |= line.find("callbacks dropped") != std::string::npos;
        EXPECT_EQ(saidDropped, !c.kept);
    }
}

TEST_F(VKBridgeTest, AnswersWaitForTheFramePumpAndCallbacksMayCallAgain) {
    start();
    std::vector<std::string> got;
    VK::api("first", json::object(), [&](const json&) {
        got.push_back("first");
        // This adds a request while the answer to the first is still being handled. It gets id 2,
        // which the later response2 names.
        VK::api("second", json::object(), [&](const json&) { got.push_back("second"); });
    });
    vk->sendStatus("response1", "{}");
    EXPECT_TRUE(got.empty()) << "nothing reaches the game between frames";
    hub.pump();
    status("response2", "{}");
    EXPECT_EQ(got, (std::vector<std::string>{"first", "second"}));
}

TEST_F(VKBridgeTest, CallbackThatThrowsOnAStrangeAnswerIsContained) {
    start();
    int later = 0;
    // "not json" arrives as an object holding just "data", so at("response") throws. The exception
    // must not leave the pump or keep the second request from its answer.
    VK::api("users.get", json::object(), [](const json& a) { (void)a.at("response").at(0).at("id"); });
    VK::api("users.get", json::object(), [&](const json&) { ++later; });
    status("response1", "not json");
    status("response2", "{}");
    EXPECT_EQ(later, 1);
}

TEST_F(VKBridgeTest, LoginSendsTheScopesAsOneJsonArrayText) {
    struct Case {
        std::vector<json> scopes;
        std::string line;
    };
    // The scopes are dumped to one JSON text, and the call log quotes that text again, hence the
    // doubled escapes. An empty list is sent as an array with one empty string, not as an empty
    // array.
    const std::vector<Case> table = {
        {{Scope::NOTIFY, Scope::FRIENDS, Scope::WALL, Scope::GROUPS, Scope::NOHTTPS},
         R"(vk login "[\"notify\",\"friends\",\"wall\",\"groups\",\"nohttps\"]")"},
        {{}, R"(vk login "[\"\"]")"},
        {{Scope::EMAIL}, R"(vk login "[\"email\"]")"},
        // A quote in a name stays inside its text.
        {{"a\",\"b"}, R"(vk login "[\"a\\\",\\\"b\"]")"},
    };
    start();
    for (const auto& row : table) {
        VK::loginValues(row.scopes);
        EXPECT_EQ(calls.take(), std::vector<std::string>{row.line});
    }
    VK::login(Scope::NOTIFY, Scope::FRIENDS, Scope::WALL, Scope::GROUPS, Scope::NOHTTPS);
    VK::login(std::vector<std::string>{Scope::NOTIFY, Scope::FRIENDS, Scope::WALL, Scope::GROUPS, Scope::NOHTTPS});
    // Separate arguments and a vector of strings must give the same line as loginValues does for
    // the first row.
    EXPECT_EQ(calls.take(), std::vector<std::string>(2, table[0].line));
}

TEST_F(VKBridgeTest, ScopeThatIsNotTextRefusesTheWholeLogin) {
    start();
    // A good scope stands before each bad one, so a bridge that sent scopes as it checked them
    // would leave a line in the call log.
    for (const json& bad : {json(5), json(nullptr), json(true), json::array({"notify"}), json::object()}) {
        try {
            VK::loginValues({Scope::NOTIFY, bad});
            ADD_FAILURE() << "no error for " << bad.dump();
        } catch (const VKError& e) {
            EXPECT_STREQ(e.what(), "Error, scopes must be type of String.");
        }
    }
    EXPECT_THROW(VK::login(Scope::NOTIFY, 5), VKError);
    EXPECT_TRUE(calls.take().empty()) << "nothing may be sent";
}

TEST_F(VKBridgeTest, LoginStateComesFromTheExtension) {
    start();
    EXPECT_FALSE(VK::isLoggedIn());
    vk->setLoggedIn(true);
    EXPECT_TRUE(VK::isLoggedIn());
    VK::logout();
    EXPECT_FALSE(VK::isLoggedIn());
    // The login state is asked of the extension on each call and not remembered, so three
    // questions leave three lines.
    EXPECT_EQ(calls.take(), (std::vector<std::string>{"vk isLoggedIn", "vk isLoggedIn", "vk logout", "vk isLoggedIn"}));
    EXPECT_TRUE(loggedLine({"Call Native Method", json::array({"logout"})}));
}

TEST_F(VKBridgeTest, InitReachesTheExtensionOncePerRun) {
    // Without a log function and with debug off, this init leaves no trace in logged or
    // debugLines. It is the one that reaches the extension, so its id "5555" is the one recorded.
    VK::init(hub, "5555");
    // The extension is not started again, but the log function and the debug flag are still
    // replaced, which is why the manufacturer line appears once in both logs.
    VK::init(hub, "7777", recorder(), true);
    VK::init(hub, "8888");
    EXPECT_EQ(calls.take(), std::vector<std::string>{R"(vk init "5555" false)"});
    EXPECT_TRUE(loggedLine({"manufacturer: ", "samsung Android"}));
    EXPECT_EQ(debugLines, std::vector<std::string>{"manufacturer: ,samsung Android"});
    // The last init turned the log function and debug output off again.
    VK::isLoggedIn();
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_EQ(debugLines.size(), 1u);
}

TEST_F(VKBridgeTest, WithoutTheExtensionVKStaysQuietAndReportsNoLogin) {
    rt::headless::removeScriptedVk(hub, hc::VK::EXTENSION_ID);
    // A failed init does not count as done, so the second attempt has to fail in the same way. The
    // recorder passed in stays in use after the throw; the log checks below depend on it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            VK::init(hub, "5555", recorder());
            ADD_FAILURE() << "init must fail";
        } catch (const VKError& e) {
            EXPECT_STREQ(e.what(), "Context Not Created");
        }
    }
    bool called = false;
    VK::api("users.get", json::object(), [&](const json&) { called = true; }, [&](const json&) { called = true; });
    VK::login(Scope::NOTIFY);
    VK::logout();
    EXPECT_FALSE(VK::isLoggedIn());
    EXPECT_FALSE(VK::isSupported());
    for (const char* call : {"apiCall", "login", "logout", "isLoggedIn"})
        EXPECT_TRUE(loggedLine({"Error Call Method No Context Available", call})) << call;
    // With no extension to give an id, the request id is empty and the callbacks have nothing to
    // wait for.
    EXPECT_TRUE(loggedLine({"Get requestId:", ""}));
    EXPECT_TRUE(calls.lines().empty());

    // The extension turns up later: the next init starts it.
    vk = rt::headless::installScriptedVk(hub, hc::VK::EXTENSION_ID, calls);
    VK::init(hub, "5555");
    EXPECT_EQ(calls.take(), std::vector<std::string>{R"(vk init "5555" false)"});
    // The new extension's first id would be 1, but the request made before it existed was not
    // kept, so this answer calls nothing.
    status("response1", "{}");
    EXPECT_FALSE(called);
}

TEST_F(VKBridgeTest, DeviceThatIsNeitherAndroidNorIOSGetsNoInitAndNoAnswers) {
    struct Case {
        const char* maker;
        bool supported;
    };
    // The maker's text must contain "Android" or "iOS" in exactly that case: "Apple iOS 17"
    // counts, "android" and "IOS" do not.
    const std::vector<Case> table = {
        {"samsung Android", true}, {"iOS", true},       {"Apple iOS 17", true}, {"LENOVO", false},
        {"Linux", false},          {"android", false},  {"IOS", false},         {"", false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.maker);
        freshRun();
        rt::DeviceInfo::setManufacturer(row.maker);
        VK::init(hub, "5555");
        EXPECT_EQ(VK::isSupported(), row.supported);
        bool answered = false;
        VK::api("users.get", json::object(), [&](const json&) { answered = true; });
        status("response1", "{}");
        EXPECT_EQ(answered, row.supported);
        // Other native calls still go out.
        auto sent = calls.take();
        ASSERT_FALSE(sent.empty());
        // On a supported device the first line is the init and the last the request. Otherwise the
        // request is the only line, so front and back are the same one.
        EXPECT_EQ(sent.front() == R"(vk init "5555" false)", row.supported);
        EXPECT_EQ(sent.back(), R"(vk apiCall "users.get" "{}")");
    }
}

TEST_F(VKBridgeTest, LogFunctionThatThrowsIsCaughtAndTheBridgeGoesOn) {
    // The function throws on each line it is given, starting with those logged during init, so
    // init itself has to survive it.
    VK::init(hub, "5555", [](const std::vector<json>&) { throw std::runtime_error("log broke"); });
    bool answered = false;
    VK::api("m", json::object(), [&](const json&) { answered = true; });
    status("response1", "{}");
    EXPECT_TRUE(answered);
    ASSERT_FALSE(debugLines.empty());
    // The failure is reported to the log sink even though debug output was not asked for.
    EXPECT_NE(debugLines.front().find("Error Call External Log"), std::string::npos);
    EXPECT_NE(debugLines.front().find("log broke"), std::string::npos);
}

TEST_F(VKBridgeTest, LogLinesAndCallRecordsNeverCarryATokenOrKey) {
    // Debug output is on so that the lines go to the log function and the sink alike, and both are
    // searched.
    start(true);
    json seen;
    VK::addEventListener(VKEvent::AUTH_SUCCESSFUL, "keep", [&](rt::Event& e) { seen = dynamic_cast<VKEvent&>(e).data; });
    status("AUTH_SUCCESSFUL", R"({"access_token":"TOPSECRET1","user_id":7,"secret":"TOPSECRET2"})");
    // This level is plain text and not JSON, so the token has to be found inside the text and not
    // by its key.
    status("LOG", "redirect#access_token=TOPSECRET3&expires_in=0");
    VK::api("secure.check", json{{"access_token", "TOPSECRET4"}, {"client_secret", "TOPSECRET5"}});
    status("response1", R"({"response":{"token":"TOPSECRET6"}})");
    EXPECT_EQ(seen.at("access_token"), "TOPSECRET1") << "the game itself gets the answer whole";
    std::string all = everythingLogged();
    // The call records are added because the request's parameters pass through them too. The
    // planted values share one prefix, so a single search covers them all.
    for (const auto& line : calls.lines()) all += line + "\n";
    EXPECT_EQ(all.find("TOPSECRET"), std::string::npos) << all;
    // Shows that the masking takes out the value and leaves the rest of the line, and that the
    // search above did not pass merely because nothing was logged.
    EXPECT_NE(all.find("expires_in=0"), std::string::npos);
}

TEST_F(VKBridgeTest, FirstVKObjectIsTheSingleton) {
    {
        VK mine;
        // A second object does not take over; the static calls keep going to the first.
        VK other;
        EXPECT_EQ(&VK::getInstance(), &mine);
        int heard = 0;
        VK::addEventListener(VKEvent::TOKEN_INVALID, "h", [&](rt::Event&) { ++heard; });
        start();
        status("TOKEN_INVALID", "");
        VK::removeEventListener(VKEvent::TOKEN_INVALID, "h");
        status("TOKEN_INVALID", "");
        EXPECT_EQ(heard, 1);
    }
    // The first one is gone: a new singleton is made on demand.
    VK& made = VK::getInstance();
    // The object made on demand is kept, so asking again gives the same one.
    EXPECT_EQ(&VK::getInstance(), &made);
    status("FAILED", "");  // sent from the new one, nobody listens
}

TEST_F(VKBridgeTest, ANewHubIsANewRun) {
    bool oldCalled = false;
    {
        rt::ExtensionHub firstRun;
        rt::CallLog firstCalls;
        auto firstVk = rt::headless::installScriptedVk(firstRun, hc::VK::EXTENSION_ID, firstCalls);
        VK::init(firstRun, "5555");
        VK::api("users.get", json::object(), [&](const json&) { oldCalled = true; });
        // Logged in on the old run, so the false expected after the block cannot be the old
        // extension's answer.
        firstVk->setLoggedIn(true);
        EXPECT_TRUE(VK::isLoggedIn());
    }
    // The first run's hub and call log are gone; the bridge must not reach them.
    EXPECT_FALSE(VK::isLoggedIn());
    VK::init(hub, "5555");
    EXPECT_EQ(calls.take(), std::vector<std::string>{R"(vk init "5555" false)"});
    // The new extension also counts from 1, so a request left over from the old run would match
    // this status and set oldCalled.
    status("response1", "{}");
    EXPECT_FALSE(oldCalled);
}
