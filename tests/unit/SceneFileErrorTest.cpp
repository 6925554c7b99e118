// A scene file at fault stops the start with a SceneError that names the file,
// the object and the field, whatever the fault; a sound file builds.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../support/TempDir.h"
#include "runtime/scene/Node.h"
#include "runtime/scene/SceneLibrary.h"

namespace {

// fault is looked for as a part of the message, so a row may give just its opening words; the rows
// that also check how the value is shown give it in full.
struct BadScene {
    const char* name;
    const char* child;   // one object of the scene, as JSON
    const char* object;  // the object the message must name
    const char* field;   // the field it must name
    const char* fault;   // and what it says of it
};

// Several fill rows have the seven characters of a sound #rrggbb, so a length check alone would
// pass them: 1234567 lacks the hash, #-12345 holds a sign that a lenient number parser would
// accept, and #12345g ends in a letter past f. A faulty text is expected in the message with its
// double quotes, a faulty number without.
const BadScene BadScenes[] = {
    {"FillNotHex", R"({"name": "box", "fill": "#12345g"})", "box", "fill", "bad colour \"#12345g\""},
    {"FillTooShort", R"({"name": "box", "fill": "#123"})", "box", "fill", "bad colour"},
    {"FillWithoutHash", R"({"name": "box", "fill": "1234567"})", "box", "fill", "bad colour"},
    {"FillNotText", R"({"name": "box", "fill": 16777215})", "box", "fill", "bad colour 16777215"},
    {"FillSignedHex", R"({"name": "box", "fill": "#-12345"})", "box", "fill", "bad colour"},
    {"TextColourOfAChild", R"({"name": "card", "children": [{"name": "title", "kind": "text", "color": "#zzzzzz"}]})",
     "card/title", "color", "bad colour"},
    {"TextBackground", R"({"name": "label", "kind": "text", "bg": "#ffffffzz"})", "label", "bg", "bad colour"},
    {"UnknownClipClass", R"({"name": "spinner", "class": "NoSuchClip"})", "spinner", "class",
     "unknown clip class \"NoSuchClip\""},
    {"ClipClassNotText", R"({"name": "spinner", "class": 7})", "spinner", "class", "unknown clip class 7"},
};

class SceneFiles : public ::testing::Test {
protected:
    hctest::TempDir assets;

    // The child text goes into the children array unchanged, so it may hold several objects parted
    // by commas. The path returned is relative to the assets directory, which is how the error
    // message must quote it.
    std::string writeScene(const std::string& child) {
        std::filesystem::create_directories(assets / "scenes");
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the library reads the file.
        std::ofstream(assets / "scenes" / "bad.json") << R"({"children": [)" << child << "]}";
        return "scenes/bad.json";
    }
};

class SceneFileError : public SceneFiles, public ::testing::WithParamInterface<BadScene> {};

TEST_P(SceneFileError, StopsTheStartNamingTheFileTheObjectAndTheField) {
    const BadScene& c = GetParam();
    const std::string file = writeScene(c.child);
    rt::SceneLibrary scenes(assets.path());
    try {
        scenes.instantiate("bad");
        // FAIL() leaves the test at once. An exception of another type is not caught below and
        // fails the test as well.
        FAIL() << "the scene was built";
    } catch (const rt::SceneError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("'" + file + "'"), std::string::npos) << message;
        // The quotes belong to the text searched for, so a nested object must be named by its
        // whole path: 'title' alone would not pass for card/title.
        EXPECT_NE(message.find("object '" + std::string(c.object) + "'"), std::string::npos) << message;
        EXPECT_NE(message.find("field '" + std::string(c.field) + "'"), std::string::npos) << message;
        EXPECT_NE(message.find(c.fault), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SceneFileError, ::testing::ValuesIn(BadScenes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFiles, GoodColoursAndARegisteredClassBuild) {
    writeScene(R"({"name": "box", "fill": "#FFa000", "class": "Known"},
                  {"name": "shade", "fill": "#00000080"})");
    rt::SceneLibrary scenes(assets.path());
    int setUp = 0;
    scenes.registerClass("Known", [&](rt::Node&) { ++setUp; });
    auto root = scenes.instantiate("bad");
    EXPECT_EQ(setUp, 1);
    // FF, a0 and 00 are 255, 160 and 0 in either letter case, and six digits leave alpha at 255.
    // The eight-digit fill below gives its own alpha, 80 in hex, which is 128.
    EXPECT_EQ(root->at("box").fill(), (rt::Color{255, 160, 0, 255}));
    EXPECT_EQ(root->at("shade").fill(), (rt::Color{0, 0, 0, 128}));
}

}  // namespace
