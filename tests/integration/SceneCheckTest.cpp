// A name the code asks for and a scene lacks stops the start with its path,
// and so does a scene file that is not valid.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "DriverRun.h"

namespace {

// Each test spoils a file in its own copy, so the assets in the source tree stay as they are.
// Without the recursive option the subfolders, scenes among them, would not be copied.
void copyAssets(const std::filesystem::path& to) {
    std::filesystem::copy(std::filesystem::path(HC_SOURCE_DIR) / "assets", to,
                          std::filesystem::copy_options::recursive);
}

}  // namespace

// The object is taken out of a scene that remains valid JSON, so only the check for names can stop
// the start.
TEST(SceneCheck, AMissingObjectStopsTheStartNamingItsPath) {
    hctest::TempDir dir;
    auto assets = dir.path() / "assets";
    copyAssets(assets);
    auto file = assets / "scenes" / "menu.json";
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(file));
    for (auto& child : scene["children"])
        if (child.value("name", "") == "igra")
            for (auto it = child["children"].begin(); it != child["children"].end(); ++it)
                if (it->value("name", "") == "kot3") {
                    // erase() makes the loop's iterators invalid, so the loop has to end here.
                    child["children"].erase(it);
                    break;
                }
    std::ofstream(file) << scene.dump();
    auto r = hctest::runDriver("start\nscreen\n", dir.path() / "data", {"--assets", assets.string()});
    EXPECT_EQ(r.exitCode, 1);
    // The message names the path from the popup down, not just the object.
    EXPECT_NE(r.lineStarting("error: start:").find("igra/kot3"), std::string::npos);
}

TEST(SceneCheck, ABrokenSceneFileStopsTheStartNamingTheFile) {
    hctest::TempDir dir;
    auto assets = dir.path() / "assets";
    copyAssets(assets);
    // Opening the stream empties the old file first, so only this broken text is left.
    std::ofstream(assets / "scenes" / "help.json") << "{ not json";
    auto r = hctest::runDriver("start\n", dir.path() / "data", {"--assets", assets.string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.lineStarting("error: start:").find("help.json"), std::string::npos);
}
