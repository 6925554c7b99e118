/*
 * Drives HttpClient against a real HTTP server on the loopback interface and checks what each
 * transfer dispatches, keeps and logs. A test sets up an answer on the server, starts a transfer,
 * attaches listeners that record into a Seen, and then polls until an end event comes or a bound
 * runs out. Events arrive only from poll(), which is why listeners may be attached after start().
 * The fixture also catches log lines and the call log, so the tests can compare the text written
 * there. The parameterised suite at the end puts many causes of failure through one common set of
 * checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../support/LoopbackServer.h"
#include "runtime/core/CallLog.h"
#include "runtime/core/Log.h"
#include "runtime/net/HttpClient.h"

using rt::HttpRequest;
using rt::HttpTransfer;
using testsupport::LoopbackServer;
using testsupport::patternBytes;

namespace {

// What one transfer dispatched, in order.
struct Seen {
    // All three listeners append here, so the order between Progress and the end event is kept,
    // not just the counts.
    std::vector<std::string> order;
    std::vector<std::pair<long long, long long>> progress;  // loaded, total
    int count(const std::string& type) const { return static_cast<int>(std::count(order.begin(), order.end(), type)); }
};

// The listeners hold a reference to seen, so it must live as long as the transfer can still
// dispatch. The cast relies on Progress events being ProgressEvent objects.
void watch(HttpTransfer& t, Seen& seen) {
    t.addListener(rt::EventType::Progress, "test", [&seen](rt::Event& e) {
        auto& p = static_cast<rt::ProgressEvent&>(e);
        seen.order.push_back(rt::EventType::Progress);
        seen.progress.emplace_back(p.bytesLoaded, p.bytesTotal);
    });
    t.addListener(rt::EventType::Complete, "test", [&seen](rt::Event&) { seen.order.push_back(rt::EventType::Complete); });
    t.addListener(rt::EventType::IoError, "test", [&seen](rt::Event&) { seen.order.push_back(rt::EventType::IoError); });
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so the previous one is kept and put back in TearDown;
        // otherwise a later log line would reach a destroyed object.
        m_oldSink = rt::setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override { rt::setLogSink(m_oldSink); }

    // Polls as a display would, with a hard bound so a broken client fails the
    // test instead of hanging it.
    void pollUntil(const std::function<bool()>& done, int maxSteps = 3000) {
        // 3000 steps of 5 ms wait at least 15 seconds. Running out is not reported here: the loop
        // just returns, and the caller's own expectations must notice the missing event.
        for (int i = 0; i < maxSteps && !done(); ++i) {
            client.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Returns once either end event was seen, or when the poll bound runs out, so callers still
    // check which one came. Keeping the returned pointer lets them read the data and error text
    // afterwards.
    std::shared_ptr<HttpTransfer> run(HttpRequest req, Seen& seen) {
        auto t = client.start(std::move(req));
        watch(*t, seen);
        pollUntil([&] { return seen.count(rt::EventType::Complete) + seen.count(rt::EventType::IoError) > 0; });
        return t;
    }

    // The default cap of 16 MiB is far above the bodies served here, so only tests that pass a
    // smaller maxBytes meet it.
    static HttpRequest get(std::string url, size_t maxBytes = 16 * 1024 * 1024) {
        HttpRequest r;
        r.url = std::move(url);
        r.maxBytes = maxBytes;
        return r;
    }

    LoopbackServer server;  // declared first: outlives the client's connections
    // Stands before client, which is given its address: members are destroyed in reverse order, so
    // the log outlives the client.
    rt::CallLog calls;
    rt::HttpClient client{&calls};
    // Destroyed before client, which is harmless to the sink writing here because TearDown has
    // already replaced it.
    std::vector<std::string> logs;

private:
    rt::LogSink m_oldSink;
};

TEST_F(HttpClientTest, GetReportsProgressThenCompletesWithTheExactBytes) {
    const std::string content = patternBytes(256 * 1024);
    server.paced("/module.bin", content, 16 * 1024, std::chrono::milliseconds(3));
    Seen seen;
    auto t = run(get(server.url("/module.bin")), seen);

    ASSERT_EQ(seen.count(rt::EventType::Complete), 1);
    EXPECT_EQ(seen.order.back(), rt::EventType::Complete);
    EXPECT_EQ(seen.count(rt::EventType::IoError), 0);
    ASSERT_FALSE(seen.progress.empty());
    // Starting from 0 with a strict comparison demands that the first report carries bytes and
    // that no report repeats or goes back. The last one must reach 262144, the whole content.
    long long last = 0;
    for (auto [loaded, total] : seen.progress) {
        EXPECT_GT(loaded, last);
        EXPECT_EQ(total, static_cast<long long>(content.size()));
        last = loaded;
    }
    EXPECT_EQ(last, static_cast<long long>(content.size()));
    // Compared inside EXPECT_TRUE so that a mismatch does not print 256 KiB of bytes twice.
    EXPECT_TRUE(t->data() == content);
    EXPECT_EQ(t->status(), 200);
    EXPECT_TRUE(t->finished());
    EXPECT_FALSE(t->failed());
    EXPECT_EQ(client.inFlight(), 0u);
    EXPECT_EQ(calls.lines(), std::vector<std::string>{"http GET " + server.url("/module.bin")});
}

TEST_F(HttpClientTest, ChunkedAnswerHasNoTotal) {
    server.chunked("/chunked", 100 * 1000, 8 * 1024);
    Seen seen;
    auto t = run(get(server.url("/chunked")), seen);

    ASSERT_EQ(seen.count(rt::EventType::Complete), 1);
    ASSERT_FALSE(seen.progress.empty());
    // A chunked answer carries no Content-Length, so the total stays 0 throughout, while the
    // loaded count still ends at the full 100000.
    for (auto [loaded, total] : seen.progress) EXPECT_EQ(total, 0);
    EXPECT_EQ(seen.progress.back().first, 100 * 1000);
    EXPECT_TRUE(t->data() == patternBytes(100 * 1000));
}

TEST_F(HttpClientTest, PostSendsItsHeaderAndJsonBodyAndIsLogged) {
    const std::string json = R"({"continueUri":"http://localhost/done","providerId":"facebook.com"})";
    // The checks run on the server's side and come back as the status: a wrong method, content
    // type or body, or any Expect header, gives 400, and the Complete count below then fails.
    server.handle("/createAuthUri", [&](const httplib::Request& req, httplib::Response& res) {
        bool ok = req.method == "POST" && req.get_header_value("Content-Type") == "application/json" &&
                  req.body == json && !req.has_header("Expect");
        res.status = ok ? 200 : 400;
        res.set_content(ok ? R"({"sessionId":"s1"})" : "bad request", "application/json");
    });
    HttpRequest req;
    req.method = "POST";
    req.url = server.url("/createAuthUri");
    req.headers = {{"Content-Type", "application/json"}};
    req.body = json;
    Seen seen;
    auto t = run(req, seen);

    EXPECT_EQ(seen.count(rt::EventType::Complete), 1) << t->errorText();
    EXPECT_EQ(t->data(), R"({"sessionId":"s1"})");
    // The logged line holds method, address and body, separated by spaces; the request's headers
    // do not appear in it.
    EXPECT_EQ(calls.lines(), std::vector<std::string>{"http POST " + req.url + " " + json});
}

TEST_F(HttpClientTest, SecretsAreRedactedInCallLogAndFailureLog) {
    // Registered before the request starts, since the call is logged with its address and body,
    // and both carry the key.
    client.addSecret("AIzaTestKey-123");
    server.status("/verifyAssertion", 500);
    HttpRequest req;
    req.method = "POST";
    req.url = server.url("/verifyAssertion?key=AIzaTestKey-123");
    req.body = R"({"note":"AIzaTestKey-123"})";
    Seen seen;
    run(req, seen);

    ASSERT_EQ(seen.count(rt::EventType::IoError), 1);
    ASSERT_EQ(calls.lines().size(), 1u);
    // Only the key itself is replaced; the path, the parameter name and the JSON around it stay
    // readable.
    EXPECT_EQ(calls.lines()[0],
              "http POST " + server.url("/verifyAssertion?key=<redacted>") + R"( {"note":"<redacted>"})");
    ASSERT_FALSE(logs.empty());
    for (const auto& line : logs) {
        // Searching for just the beginning of the key also catches a line where only its tail was
        // removed.
        EXPECT_EQ(line.find("AIzaTestKey"), std::string::npos) << line;
        EXPECT_NE(line.find("<redacted>"), std::string::npos) << line;
    }
}

TEST_F(HttpClientTest, RedirectsAreFollowedWithinTheLimit) {
    // Builds the chain hop1, hop2, hop3, end: three redirects, under the limit of five that the
    // TooManyRedirects case runs into.
    for (int i = 1; i <= 3; ++i) {
        std::string next = i < 3 ? "/hop" + std::to_string(i + 1) : "/end";
        // next is captured by value because the handler runs long after this pass of the loop has
        // ended; by reference it would dangle.
        server.handle("/hop" + std::to_string(i),
                      [this, next](const httplib::Request&, httplib::Response& res) { res.set_redirect(server.url(next)); });
    }
    server.body("/end", "arrived");
    Seen seen;
    auto t = run(get(server.url("/hop1")), seen);
    EXPECT_EQ(seen.count(rt::EventType::Complete), 1) << t->errorText();
    EXPECT_EQ(t->data(), "arrived");
}

// A request that asks not to follow redirects takes a redirect as a failure:
// its body never goes to the new address and no answer comes from there.
TEST_F(HttpClientTest, ARedirectNotFollowedFailsAndItsTargetSeesNothing) {
    // A second server on its own port, so that its list of received requests shows whether
    // anything at all was sent to the redirect's address.
    LoopbackServer target;
    target.body("/elsewhere", "forged answer");
    // 307 and 308 ask for the same method and body to be sent again, so following one of these
    // would hand the POST body to the target.
    for (int status : {301, 302, 303, 307, 308}) {
        server.handle("/moved", [&, status](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(target.url("/elsewhere"), status);
        });
        HttpRequest req = get(server.url("/moved"));
        req.method = "POST";
        req.body = R"({"sessionId":"s"})";
        req.followRedirects = false;
        Seen seen;
        auto t = run(req, seen);
        // Comparing the whole list also rules out Progress: the redirect's own answer must not be
        // reported as loaded bytes.
        EXPECT_EQ(seen.order, std::vector<std::string>{rt::EventType::IoError}) << status;
        EXPECT_EQ(t->data(), "") << status;
        EXPECT_NE(t->errorText().find("redirect not followed"), std::string::npos) << t->errorText();
    }
    EXPECT_TRUE(target.received().empty());
}

// A transfer that keeps moving, too slowly ever to finish, ends at its time
// limit; the client's cap shortens limits but gives none to a request without.
TEST_F(HttpClientTest, ATransferPastItsTimeLimitFails) {
    server.paced("/trickle", patternBytes(4096), 2, std::chrono::milliseconds(50));
    struct Case {
        const char* what;
        long ownLimitMs;
        long capMs;
        bool fails;
    };
    // In the second row the shorter of 60000 and 300 applies, so it ends as early as the first. In
    // the third, an own limit of 0 means none, and the cap must not turn that into 300.
    const Case cases[] = {
        {"its own limit", 300, 0, true},
        {"the cap under its own limit", 60000, 300, true},
        {"a cap without a limit of its own", 0, 300, false},
    };
    for (const Case& c : cases) {
        // The cap belongs to the client and lasts across requests, so each row sets it again
        // before starting its transfer.
        client.setTimeLimitCap(c.capMs);
        HttpRequest req = get(server.url("/trickle"));
        req.timeLimitMs = c.ownLimitMs;
        Seen seen;
        auto t = client.start(req);
        watch(*t, seen);
        // Past the limit, well short of the whole trickle (about ten seconds).
        pollUntil([&] { return t->finished(); }, 200);
        EXPECT_EQ(seen.count(rt::EventType::IoError), c.fails ? 1 : 0) << c.what;
        EXPECT_EQ(seen.count(rt::EventType::Complete), 0) << c.what;
        // The third row's transfer is still running here. It must be dropped before the pass ends,
        // because its listeners refer to this pass's seen.
        client.cancel(t);
    }
}

// Handlers run inside poll(): they may start, poll, cancel and drop transfers.
TEST_F(HttpClientTest, HandlersMayStartPollAndDropTransfers) {
    server.body("/first", "one");
    server.body("/second", "two");
    Seen second;
    std::shared_ptr<HttpTransfer> next;
    bool firstDone = false;
    auto first = client.start(get(server.url("/first")));
    // The handler captures by reference on purpose of lifetime: a copy of first stored in its own
    // listener would keep the transfer alive, and firstWeak could not expire.
    first->addListener(rt::EventType::Complete, "chain", [&](rt::Event&) {
        firstDone = true;
        next = client.start(get(server.url("/second")));
        watch(*next, second);
        client.poll();  // does nothing from inside a handler
        first.reset();  // the last outside reference goes while its event runs
    });
    // Taken before polling starts, because the handler empties first and nothing would be left to
    // observe.
    std::weak_ptr<HttpTransfer> firstWeak = first;
    pollUntil([&] { return second.count(rt::EventType::Complete) > 0; });

    EXPECT_TRUE(firstDone);
    // Expiry shows that the client, too, let go of the finished transfer once its event was over.
    EXPECT_TRUE(firstWeak.expired());
    ASSERT_EQ(second.count(rt::EventType::Complete), 1);
    EXPECT_EQ(next->data(), "two");
}

TEST_F(HttpClientTest, CancelledTransferDispatchesNothingMore) {
    server.paced("/slow", patternBytes(64 * 1024), 1024, std::chrono::milliseconds(5));
    server.body("/other", "other");
    Seen seen;
    auto t = client.start(get(server.url("/slow")));
    watch(*t, seen);
    // Runs within the dispatch of the first Progress, so that one event is already recorded and
    // must remain the only one.
    t->addListener(rt::EventType::Progress, "cancel", [&](rt::Event&) { client.cancel(t); });
    // Runs beside the cancelled transfers to show that cancelling affects only the one named.
    auto untouched = client.start(get(server.url("/other")));
    Seen other;
    watch(*untouched, other);
    auto never = client.start(get(server.url("/other")));
    Seen nothing;
    watch(*never, nothing);
    client.cancel(never);  // before it ever ran
    // Both conditions are needed: the other transfer must be complete, and the slow one must have
    // been heard from, or its cancel would never have run.
    pollUntil([&] { return other.count(rt::EventType::Complete) > 0 && !seen.order.empty(); });
    // Gives a late event from either cancelled transfer the chance to show up before the lists are
    // checked.
    for (int i = 0; i < 20; ++i) client.poll();

    EXPECT_EQ(seen.order, std::vector<std::string>{rt::EventType::Progress});
    EXPECT_TRUE(nothing.order.empty());
    EXPECT_TRUE(t->data().empty());
    EXPECT_EQ(other.count(rt::EventType::Complete), 1);
    EXPECT_EQ(client.inFlight(), 0u);
}

// Polled seldom, so the whole answer and its end arrive within one step: what
// that step dispatches is what the game sees of a transfer ending at once.
TEST_F(HttpClientTest, ATransferCutShortReportsNoProgressOfItsLastStep) {
    // The answer promises 50 KiB but only 10 KiB arrive, so the transfer can end only as a
    // failure.
    server.truncated("/cut", 50 * 1024, 10 * 1024);
    Seen seen;
    auto t = client.start(get(server.url("/cut")));
    watch(*t, seen);
    std::vector<size_t> eventsPerPoll;
    for (int i = 0; i < 200 && seen.count(rt::EventType::IoError) == 0; ++i) {
        // The difference in length before and after poll() is the number of events that one step
        // dispatched; the last entry belongs to the step that failed.
        size_t before = seen.order.size();
        client.poll();
        eventsPerPoll.push_back(seen.order.size() - before);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    ASSERT_EQ(seen.count(rt::EventType::IoError), 1);
    // The step that failed dispatched the failure alone, with no progress before it.
    EXPECT_EQ(eventsPerPoll.back(), 1u);
    EXPECT_EQ(seen.order.back(), rt::EventType::IoError);
    EXPECT_TRUE(t->data().empty());
}

TEST_F(HttpClientTest, ATransferCancelledByAnotherOnesEventInTheSamePollDispatchesNothing) {
    server.body("/a", patternBytes(4 * 1024));
    server.body("/b", patternBytes(4 * 1024));
    std::shared_ptr<HttpTransfer> both[2] = {client.start(get(server.url("/a"))), client.start(get(server.url("/b")))};
    Seen seen[2];
    // -1 until one is cancelled, then the index of the cancelled transfer; the survivor is
    // therefore 1 - cancelled.
    int cancelled = -1;
    std::vector<std::string> afterCancel;
    for (int i = 0; i < 2; ++i) {
        watch(*both[i], seen[i]);
        // Whichever is heard from first cancels the other.
        for (const char* type : {rt::EventType::Progress, rt::EventType::Complete, rt::EventType::IoError})
            both[i]->addListener(type, std::string("cancel-") + type, [&, i, type](rt::Event&) {
                // If transfer 0 is heard first, cancelled becomes 1, and any later event of
                // transfer 1 lands in afterCancel. The transfer that did the cancelling never
                // matches, as its index is the other one.
                if (cancelled == i) afterCancel.push_back(type);
                if (cancelled < 0) {
                    cancelled = 1 - i;
                    client.cancel(both[1 - i]);
                }
            });
    }
    for (int i = 0; i < 200 && cancelled < 0; ++i) {
        // Sleeping before the poll lets both small answers arrive, so that events of both can fall
        // due in the same step.
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        client.poll();
    }
    ASSERT_GE(cancelled, 0);
    for (int i = 0; i < 5; ++i) client.poll();
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(afterCancel.empty()) << afterCancel.front();
    EXPECT_EQ(seen[1 - cancelled].count(rt::EventType::Complete), 1);
    EXPECT_EQ(client.inFlight(), 0u);
}

// Every way a transfer can fail ends in one IoError, no Complete, nothing kept.
struct FailureCase {
    const char* name;
    // Called in the test body, not when the cases are registered: it prepares the running server's
    // answer and returns the request that will meet it.
    std::function<HttpRequest(LoopbackServer&)> make;
    // True only permits Progress. Whether some comes depends on how the bytes fall between polls,
    // so the test does not demand it.
    bool anyProgress;    // whether Progress may come before the IoError
    const char* reason;  // part of the error text, so each case fails for its own cause
};
// ctest lists each case by this, not by its bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// Takes the server, client and log capture from the fixture and adds GetParam(); each case gets a
// fresh set of them.
class HttpFailureTest : public HttpClientTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HttpFailureTest, EndsInOneIoErrorAndFreesTheTransfer) {
    HttpRequest req = GetParam().make(server);
    Seen seen;
    auto t = client.start(req);
    watch(*t, seen);
    // An event sent from inside start() would come before any listener could be attached, and the
    // caller would miss it.
    EXPECT_TRUE(seen.order.empty()) << "start() must not dispatch";
    pollUntil([&] { return !seen.order.empty() && seen.order.back() == rt::EventType::IoError; });

    ASSERT_EQ(seen.count(rt::EventType::IoError), 1);
    EXPECT_EQ(seen.order.back(), rt::EventType::IoError);
    EXPECT_EQ(seen.count(rt::EventType::Complete), 0);
    if (!GetParam().anyProgress) {
        EXPECT_EQ(seen.count(rt::EventType::Progress), 0);
    }
    EXPECT_TRUE(t->failed());
    EXPECT_FALSE(t->errorText().empty());
    // Without this check a case could pass for the wrong cause, such as a refused connection where
    // a size limit was meant.
    EXPECT_NE(t->errorText().find(GetParam().reason), std::string::npos) << t->errorText();
    EXPECT_TRUE(t->data().empty());
    EXPECT_EQ(client.inFlight(), 0u);
    // One failure writes exactly one log line, and that line carries the same text as errorText().
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find(t->errorText()), std::string::npos) << logs[0];
    // After t is reset only the client could still own the transfer, so expiry proves that it
    // released it.
    std::weak_ptr<HttpTransfer> weak = t;
    t.reset();
    EXPECT_TRUE(weak.expired()) << "the client still holds the transfer";
}

// The cases below stand outside the fixture, whose own get() is protected, so they need a free
// function.
HttpRequest getOf(std::string url, size_t maxBytes = 16 * 1024 * 1024) {
    HttpRequest r;
    r.url = std::move(url);
    r.maxBytes = maxBytes;
    return r;
}

// The closing lambda names each test after its case; gtest requires these names to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Http, HttpFailureTest,
    ::testing::Values(
        FailureCase{"NotFound",
                    [](LoopbackServer& s) {
                        s.status("/missing", 404);
                        return getOf(s.url("/missing"));
                    },
                    false, "error: 404"},
        FailureCase{"ServerError",
                    [](LoopbackServer& s) {
                        s.status("/broken", 500);
                        return getOf(s.url("/broken"));
                    },
                    false, "error: 500"},
        FailureCase{"ChunkedOverCap",
                    [](LoopbackServer& s) {
                        // No size is announced, so the cap of 64 * 1024 = 65536 can trip only
                        // while bytes are arriving; Progress may come first.
                        s.chunked("/huge", 300 * 1024, 4 * 1024);
                        return getOf(s.url("/huge"), 64 * 1024);
                    },
                    true, "larger than 65536"},
        FailureCase{"AnnouncedOverCap",
                    [](LoopbackServer& s) {
                        // Here the size is announced, 102400 against a cap of 1024, so the
                        // transfer fails before reporting any bytes.
                        s.body("/big", patternBytes(100 * 1024));
                        return getOf(s.url("/big"), 1024);
                    },
                    false, "Maximum file size"},
        FailureCase{"Truncated",
                    [](LoopbackServer& s) {
                        s.truncated("/cut", 50 * 1024, 10 * 1024);
                        return getOf(s.url("/cut"));
                    },
                    true, "remaining to read"},
        FailureCase{"ResetMidStream",
                    [](LoopbackServer& s) {
                        s.reset("/reset", 20 * 1024);
                        return getOf(s.url("/reset"));
                    },
                    true, "reset by peer"},
        FailureCase{"RefusedPort",
                    [](LoopbackServer&) {
                        return getOf("http://127.0.0.1:" + std::to_string(testsupport::unusedPort()) + "/x");
                    },
                    false, "Couldn't connect"},
        FailureCase{"TooManyRedirects",
                    [](LoopbackServer& s) {
                        // The address redirects to itself, so the chain can end only at the limit.
                        // Capturing the server by reference works because the fixture keeps it
                        // alive through the test.
                        s.handle("/loop", [&s](const httplib::Request&, httplib::Response& res) {
                            res.set_redirect(s.url("/loop"));
                        });
                        return getOf(s.url("/loop"));
                    },
                    false, "Maximum (5) redirects"},
        FailureCase{"RedirectToFile",
                    [](LoopbackServer& s) {
                        // The first request is ordinary HTTP; the refusal must therefore also
                        // cover the scheme of a redirect's target, not just the address given at
                        // the start.
                        s.handle("/tofile", [](const httplib::Request&, httplib::Response& res) {
                            res.set_redirect("file:///etc/hostname");
                        });
                        return getOf(s.url("/tofile"));
                    },
                    false, "\"file\" not supported"},
        FailureCase{"FileScheme", [](LoopbackServer&) { return getOf("file:///etc/hostname"); },
                    false, "\"file\" not supported"},
        FailureCase{"HeaderWithLineBreak",
                    [](LoopbackServer& s) {
                        s.body("/ok", "ok");
                        HttpRequest r = getOf(s.url("/ok"));
                        // The line break inside the value would begin a second header line. The
                        // path itself is served, so only the header can be the cause of the
                        // failure.
                        r.headers = {{"X-Test", "a\r\nHost: elsewhere"}};
                        return r;
                    },
                    false, "header refused"},
        FailureCase{"UnknownMethod",
                    [](LoopbackServer& s) {
                        s.body("/ok", "ok");
                        HttpRequest r = getOf(s.url("/ok"));
                        // Again a path that would answer, so the failure comes from the method
                        // alone.
                        r.method = "DELETE";
                        return r;
                    },
                    false, "unsupported method"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, StalledAnswerIsAbortedByTheLowSpeedRule) {
    // Set before the transfer starts, and low enough for the abort to come within pollUntil's
    // bound.
    client.setLowSpeedTime(1);
    server.stall("/stall");
    Seen seen;
    run(get(server.url("/stall")), seen);
    // Exactly one event: the stalled answer reports no Progress before it fails.
    EXPECT_EQ(seen.order, std::vector<std::string>{rt::EventType::IoError});
}

}  // namespace
