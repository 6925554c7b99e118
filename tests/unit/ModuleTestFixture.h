#pragma once
// A runtime with a module host for loader tests: stores in a fresh folder, the
// log captured, and a helper that loads a module onto the overlay and starts it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "runtime/Runtime.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/modules/ModuleHost.h"
#include "runtime/modules/ModuleNode.h"
#include "runtime/store/StoreManager.h"

class ModuleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldSink = rt::setLogSink([this](const std::string& line) { logs.push_back(line); });
        runtime = std::make_unique<rt::Runtime>(HC_ASSETS_DIR);
        stores = std::make_unique<rt::StoreManager>(m_dir);
        // Small enough that a runaway stops at once, large enough for real work;
        // the time backstop is out of the way so the instruction count decides.
        limits.instructionsPerCallback = 2'000'000;
        limits.millisecondsPerCallback = 60'000;
        limits.millisecondsToLoad = 60'000;
        host = std::make_unique<rt::ModuleHost>(*runtime, *stores, random, limits);
        host->allowStore("/localhost", "/");
    }
    void TearDown() override {
        host.reset();
        runtime.reset();
        stores.reset();
        rt::setLogSink(m_oldSink);
    }

    // Loads `source` onto the overlay and runs it; nullptr when it did not compile.
    rt::ModuleNode* load(const std::string& source, const std::string& nodeName = "m") {
        auto node = host->create("test", source, nodeName);
        if (!node) return nullptr;
        auto* raw = node.get();
        runtime->stage().overlayLayer().addChild(std::move(node));
        raw->start();
        return raw;
    }
    void advance(double ms) { runtime->advanceTo(runtime->now() + ms); }
    std::shared_ptr<rt::LocalStore> shared() { return stores->open("/localhost", "/"); }
    std::vector<std::string> linesWith(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }

    rt::ModuleLimits limits;
    rt::Random random{7};
    std::unique_ptr<rt::Runtime> runtime;
    std::unique_ptr<rt::StoreManager> stores;
    std::unique_ptr<rt::ModuleHost> host;
    std::vector<std::string> logs;

private:
    hctest::TempDir m_temp{"hc-modules-"};
    const std::filesystem::path m_dir = m_temp.path();
    rt::LogSink m_oldSink;
};
