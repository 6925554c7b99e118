/*
 * Exercises the hub that makes contexts from registered extension factories, and the path a status
 * report takes to a listener. The extension sends a report, the hub holds it, and pump() hands it
 * to the listeners of the context. So the tests send first, pump next and then compare what the
 * listener recorded. The factories return an extension the test also holds, which lets a test send
 * reports outside any call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/services/ExtensionHub.h"

using rt::Event;
using rt::Extension;
using rt::ExtensionArgs;
using rt::ExtensionContext;
using rt::ExtensionHub;
using rt::ExtensionValue;
using rt::StatusEvent;

namespace {

// Answers "echo" with its first argument and reports every call as status.
class EchoExtension : public Extension {
public:
    ExtensionValue call(const std::string& name, const ExtensionArgs& args) override {
        // The report goes out before the throw check, so a call to "throw" still leaves one
        // behind. dump() gives JSON text, so the string hi is recorded with its quotes, as
        // echo:"hi", while the number 2 is recorded as second:2.
        emitStatus(name, args.empty() ? "" : args[0].dump());
        if (name == "throw") throw std::runtime_error("broken");
        return args.empty() ? ExtensionValue() : args[0];
    }
    void send(const std::string& code, const std::string& level) { emitStatus(code, level); }
};

struct ExtensionHubTest : ::testing::Test {
    ExtensionHub hub;
    std::shared_ptr<EchoExtension> extension = std::make_shared<EchoExtension>();
    std::vector<std::string> seen;

    // The caller must keep the returned context: once it is dropped, its listener gets nothing
    // more. The listener captures the fixture and writes to seen in order of delivery.
    std::shared_ptr<ExtensionContext> listening(const std::string& tag = "") {
        hub.registerExtension("echo", [this] { return extension; });
        auto context = hub.createContext("echo");
        context->addListener(rt::EventType::Status, "rec", [this, tag](Event& e) {
            auto& s = dynamic_cast<StatusEvent&>(e);
            seen.push_back(tag + s.code + ":" + s.level);
        });
        return context;
    }
};

}  // namespace

TEST_F(ExtensionHubTest, NoContextWithoutARegisteredExtension) {
    EXPECT_EQ(hub.createContext("echo"), nullptr);
    hub.registerExtension("echo", [] { return std::shared_ptr<Extension>(); });
    EXPECT_EQ(hub.createContext("echo"), nullptr) << "a factory that gives none";
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which does not fit a factory.
    hub.registerExtension("echo", []() -> std::shared_ptr<Extension> { throw std::runtime_error("no"); });
    EXPECT_EQ(hub.createContext("echo"), nullptr) << "a factory that throws";
    hub.registerExtension("echo", [this] { return extension; });
    EXPECT_NE(hub.createContext("echo"), nullptr);
    hub.unregisterExtension("echo");
    EXPECT_EQ(hub.createContext("echo"), nullptr);
}

TEST_F(ExtensionHubTest, CallAnswersAtOnceAndStatusWaitsForPump) {
    auto context = listening();
    EXPECT_EQ(context->callWith("echo", "hi"), "hi");
    EXPECT_TRUE(seen.empty()) << "status must never arrive inside the call that caused it";
    context->callWith("second", 2);
    hub.pump();
    EXPECT_EQ(seen, (std::vector<std::string>{"echo:\"hi\"", "second:2"}));
    hub.pump();
    EXPECT_EQ(seen.size(), 2u) << "a report is delivered once";
}

TEST_F(ExtensionHubTest, ReportsCausedDuringPumpWaitForTheNextPump) {
    auto context = listening();
    context->addListener(rt::EventType::Status, "chain", [&](Event& e) {
        if (dynamic_cast<StatusEvent&>(e).code == "a") extension->send("b", "");
    });
    // Sent outside pump(), so "a" is already waiting when the first pump starts. The "chain"
    // listener then sends "b" during that pump; delivering it at once would let a listener that
    // answers every report keep pump() from ending.
    extension->send("a", "");
    hub.pump();
    EXPECT_EQ(seen, (std::vector<std::string>{"a:"}));
    hub.pump();
    EXPECT_EQ(seen, (std::vector<std::string>{"a:", "b:"}));
}

TEST_F(ExtensionHubTest, ThrowingExtensionOrHandlerCostsNothingElse) {
    auto context = listening();
    EXPECT_TRUE(context->call("throw", {1}).is_null());
    // Runs after "rec" and throws on every report: the later report still comes.
    context->addListener(rt::EventType::Status, "bad", [](Event&) { throw std::runtime_error("handler"); });
    extension->send("later", "x");
    hub.pump();
    EXPECT_EQ(seen, (std::vector<std::string>{"throw:1", "later:x"}));
}

TEST_F(ExtensionHubTest, ReportsOfADroppedContextAreSkipped) {
    auto context = listening();
    // The report is queued while the context still lives, and the context goes before delivery.
    extension->send("a", "");
    context.reset();
    hub.pump();
    EXPECT_TRUE(seen.empty());
    extension->send("after", "");  // no context any more: dropped quietly
    hub.pump();
    EXPECT_TRUE(seen.empty());
}

TEST(ExtensionHubLifetime, ContextOutlivingItsHubIsDetached) {
    auto extension = std::make_shared<EchoExtension>();
    // Declared outside the block so that it is still held after the hub is destroyed at the
    // closing brace.
    std::shared_ptr<ExtensionContext> context;
    {
        ExtensionHub hub;
        hub.registerExtension("e", [extension] { return extension; });
        context = hub.createContext("e");
        ASSERT_NE(context, nullptr);
    }
    EXPECT_FALSE(context->isAttached());
    extension->send("late", "");
    EXPECT_TRUE(context->callWith("echo", 1).is_null()) << "the run it served is over";
}
