// The three modules we ship: each matches its digest in the settings, loads
// without an error, and the stages play to their end through the shared store.
#include <fstream>
#include <sstream>

#include "ModuleTestFixture.h"
#include "runtime/net/Sha256.h"
#include "runtime/store/LocalStore.h"
#include "shell/AppSettings.h"

namespace {

// A file that can't be opened gives an empty string, which the digest test and the loads would
// then trip over. Binary mode keeps every byte as it is on disk, since the digest is taken over
// the raw bytes.
std::string shipped(const std::string& baseName) {
    std::ifstream in(std::string(HC_ASSETS_DIR) + "/modules/" + baseName + ".lua", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Takes the middle of the unscaled box and sends it through the world matrix, so the tap lands
// right however the node's parents move or scale it.
rt::Point centreOf(rt::Node& n) {
    return n.worldMatrix().apply({n.baseWidth() / 2, n.baseHeight() / 2});
}

}  // namespace

class ModuleShippedTest : public ModuleFixture {
protected:
    // The base goes first because it makes the runtime and the stores that the new host refers to.
    void SetUp() override {
        ModuleFixture::SetUp();
        // The shipped modules run under the limits the game gives them.
        host = std::make_unique<rt::ModuleHost>(*runtime, *stores, random);
        // The base gave this permission to the host that was just replaced, so the new one needs
        // it again.
        host->allowStore("/localhost", "/");
    }
};

TEST_F(ModuleShippedTest, EachFileMatchesItsDigestSetting) {
    auto settings = hc::AppSettings::load(std::string(HC_ASSETS_DIR) + "/settings.json");
    // The pairs point into `settings`, which must stay alive through the loop. The first half is
    // the file's base name, spaces included.
    const std::pair<const char*, const std::string*> files[] = {{"chat", &settings.chatDigest},
                                                                {"cat stage 1", &settings.stageOneDigest},
                                                                {"cat stage 2", &settings.stageTwoDigest}};
    for (const auto& [name, digest] : files) {
        std::string bytes = shipped(name);
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(rt::toHex(rt::sha256(bytes)), *digest) << name << ": set its digest in assets/settings.json";
    }
}

TEST_F(ModuleShippedTest, StagesTickPerFindAndExitWhenAllAreFound) {
    for (const char* name : {"cat stage 1", "cat stage 2"}) {
        SCOPED_TRACE(name);
        auto store = shared();
        // Reset for each stage, since the first one leaves text "1" here. A number can't be
        // mistaken for the module's own text value.
        store->set("ex", rt::StoreValue::number(3));
        rt::ModuleNode* m = load(shipped(name), "stage");
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(m->running()) << m->stopReason();
        int cats = 0;
        // Counts up from cat1 until a name is missing, so a gap in the numbering would end the
        // loop early.
        for (int i = 1; rt::Node* cat = m->find("cat" + std::to_string(i)); ++i) {
            store->set("vb", rt::StoreValue::number(3));  // the host's acknowledgement
            runtime->stage().tap(centreOf(*cat));
            // The value was the number 3 just before, so text "1000" must come from this tap.
            EXPECT_EQ(store->get("vb"), rt::StoreValue::text("1000")) << "cat" << i;
            // A second tap on a found cat is no new find.
            store->set("vb", rt::StoreValue::number(3));
            runtime->stage().tap(centreOf(*cat));
            EXPECT_EQ(store->get("vb"), rt::StoreValue::number(3));
            ++cats;
            advance(100);
        }
        EXPECT_GE(cats, 6);
        EXPECT_LE(cats, 8);
        EXPECT_EQ(store->get("ex"), rt::StoreValue::number(3));  // not before its farewell
        advance(3000);
        EXPECT_EQ(store->get("ex"), rt::StoreValue::text("1"));
        EXPECT_TRUE(m->running());
        m->stop();
        // Stopped and taken off before the next stage is loaded under the same node name.
        runtime->stage().retire(*m);
        advance(50);
    }
    EXPECT_TRUE(linesWith("stopped").empty());
}

TEST_F(ModuleShippedTest, ChatPostsMessagesAndItsCloseHidesIt) {
    rt::ModuleNode* m = load(shipped("chat"), "chat1");
    ASSERT_NE(m, nullptr);
    advance(20000);  // many messages: the oldest scroll away
    ASSERT_TRUE(m->running()) << m->stopReason();
    rt::Node& panel = m->at("panel");
    EXPECT_TRUE(panel.visible());
    runtime->stage().tap(centreOf(m->at("panel/close")));
    EXPECT_FALSE(panel.visible());
    EXPECT_TRUE(linesWith("stopped").empty());
}
