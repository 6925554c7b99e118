#pragma once
// The real game in the test's own process: the headless platform on a data
// folder, and the game on it with the shipped settings, its menu shown.
#include <filesystem>
#include <memory>
#include <string>

#include "runtime/backend/headless/HeadlessPlatform.h"
#include "shell/MainController.h"
#include "vkbridge/VK.h"

namespace hctest {

inline std::unique_ptr<rt::HeadlessPlatform> makeHeadless(const std::filesystem::path& dataDir) {
    return std::make_unique<rt::HeadlessPlatform>(HC_ASSETS_DIR, dataDir, hc::VK::EXTENSION_ID);
}

inline std::unique_ptr<hc::MainController> startGame(rt::HeadlessPlatform& headless) {
    auto game = std::make_unique<hc::MainController>(
        headless.platform(), hc::AppSettings::load(std::string(HC_ASSETS_DIR) + "/settings.json"));
    game->start();
    return game;
}

}  // namespace hctest
