// A visit of stage one whose module (1 MiB of Lua) comes from a loopback server:
// every frame from the set-up until the module runs is timed, the download, the
// digest check, the durable write and the load included; then the cost of the
// host's per-frame signal watch when no signal waits. Then each hostile module of
// the tests' fixtures next to the shipped ones: the worst frame (update and
// drawing) and the peak resident memory it adds, each in a process of its own.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <vector>

#include "BenchTiming.h"
#include "runtime/backend/headless/HeadlessPlatform.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/modules/ModuleHost.h"
#include "runtime/modules/ModuleNode.h"
#include "runtime/net/Sha256.h"
#include "runtime/store/StoreManager.h"
#include "shell/MainController.h"
#include "support/LoopbackServer.h"
#include "vkbridge/VK.h"

namespace {

using hcbench::Clock;
using hcbench::median;
using hcbench::ms;

// A module of about `bytes` bytes: a few objects and a large table of texts to parse.
std::string bigModule(size_t bytes) {
    std::string s = "host.rect{name='cat1', x=10, y=10, w=40, h=40, color='#f08a24'}\nlocal words = {\n";
    for (int i = 0; s.size() < bytes - 16; ++i)
        s += "  \"мур-мур " + std::to_string(i) + " котик прячется за диваном\",\n";
    s += "}\n";
    return s;
}

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

long peakResidentKb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// In a child process: a runtime that has drawn its first frame, then the module
// for ten seconds of frames, each one updated and drawn.
void runModule(const std::filesystem::path& file, const std::filesystem::path& data) {
    rt::setLogSink([](const std::string&) {});
    rt::Runtime runtime(HC_ASSETS_DIR);
    rt::StoreManager stores(data);
    rt::Random random{7};
    rt::ModuleHost host(runtime, stores, random);
    host.allowStore("/localhost", "/");
    rt::Bitmap target(rt::Runtime::StageWidth, rt::Runtime::StageHeight);
    runtime.draw(target);
    const long before = peakResidentKb();
    double worst = 0;
    auto t0 = Clock::now();
    auto node = host.create(file.stem().string(), slurp(file), "m");
    rt::ModuleNode* m = node.get();
    if (m) {
        runtime.stage().overlayLayer().addChild(std::move(node));
        m->start();
    }
    double load = ms(t0, Clock::now());
    for (int f = 0; f < 300; ++f) {
        t0 = Clock::now();
        runtime.advanceTo(runtime.now() + runtime.framePeriodMs());
        runtime.draw(target);
        worst = std::max(worst, ms(t0, Clock::now()));
    }
    std::printf("%-22s load %6.1f ms  worst frame %6.1f ms  peak memory +%5.1f MB  %s\n", file.filename().c_str(), load,
                worst, (peakResidentKb() - before) / 1024.0, m && m->running() ? "running" : "stopped");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string module = bigModule(1u << 20);
    testsupport::LoopbackServer server;
    // Pieces with pauses, as a real link delivers them.
    server.paced("/modules/cat stage 1.lua", module, 64 * 1024, std::chrono::milliseconds(2));

    std::string tmpl = (std::filesystem::temp_directory_path() / "hc-bench-modules-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    std::filesystem::path base = tmpl;
    auto settings = nlohmann::json::parse(slurp(std::filesystem::path(HC_ASSETS_DIR) / "settings.json"));
    settings["contentServerUrl"] = server.url("/modules/");
    settings["stageOneDigest"] = rt::toHex(rt::sha256(module));
    std::ofstream(base / "settings.json") << settings.dump(1);

    std::vector<double> longest, visits;
    bool ok = true;
    for (int r = 0; r < rounds; ++r) {
        auto data = base / ("run" + std::to_string(r));
        rt::HeadlessPlatform headless(HC_ASSETS_DIR, data, hc::VK::EXTENSION_ID);
        hc::MainController game(headless.platform(), hc::AppSettings::load((base / "settings.json").string()));
        game.start();
        headless.advance(1600);
        const double period = headless.runtime().framePeriodMs();
        auto visit0 = Clock::now();
        auto t0 = Clock::now();
        game.showScreen(hc::ScreenId::StageOneHost);
        double worst = ms(t0, Clock::now());
        bool loaded = false;
        for (int i = 0; i < 5000 && !loaded; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            t0 = Clock::now();
            headless.advance(period);
            worst = std::max(worst, ms(t0, Clock::now()));
            loaded = headless.runtime().stage().overlayLayer().find("loader1/cat1") != nullptr;
        }
        visits.push_back(ms(visit0, Clock::now()));
        longest.push_back(worst);
        ok = ok && loaded && rt::toWholeNumber(game.run().m7o77->get("stage")) == 1;
    }
    std::printf(
        "1 MiB stage module: %s  visit to running median %.1f ms  longest frame median %.2f ms  worst %.2f ms\n",
        ok ? "ok  " : "FAIL", median(visits), median(longest), *std::max_element(longest.begin(), longest.end()));

    // The watch alone: the stage's own per-frame listeners are the watch.
    rt::HeadlessPlatform headless(HC_ASSETS_DIR, base / "watch", hc::VK::EXTENSION_ID);
    hc::MainController game(headless.platform(), hc::AppSettings::load((base / "settings.json").string()));
    game.start();
    headless.advance(1600);
    game.run().m7o77->set("stage", rt::StoreValue::text("0"));
    game.showScreen(hc::ScreenId::StageOneHost);
    rt::Stage& stage = headless.runtime().stage();
    std::vector<double> perFrame;
    const int n = 20000;
    for (int batch = 0; batch < 15; ++batch) {
        auto a = Clock::now();
        for (int i = 0; i < n; ++i) {
            rt::Event e(rt::EventType::EnterFrame);
            stage.dispatch(e);
        }
        perFrame.push_back(ms(a, Clock::now()) * 1000.0 / n);
    }
    std::printf("signal watch, no signal waiting: median %.3f us a frame\n", median(perFrame));

    std::vector<std::filesystem::path> modules;
    for (const char* shipped : {"chat.lua", "cat stage 1.lua", "cat stage 2.lua"})
        modules.push_back(std::filesystem::path(HC_ASSETS_DIR) / "modules" / shipped);
    std::vector<std::filesystem::path> hostile;
    for (const auto& e : std::filesystem::directory_iterator(HC_HOSTILE_MODULES_DIR)) hostile.push_back(e.path());
    std::sort(hostile.begin(), hostile.end());
    modules.insert(modules.end(), hostile.begin(), hostile.end());
    for (const auto& file : modules) {
        std::fflush(stdout);
        pid_t pid = fork();
        if (pid == 0) {
            runModule(file, base / ("module-" + file.stem().string()));
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    std::filesystem::remove_all(base);
    return ok ? 0 : 1;
}
