// Times every HttpClient::poll() of a 1 MiB download from a loopback server, the
// answer arriving in pieces as it would over a real link. A poll runs once per
// display frame, so its worst case is what a frame pays.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "runtime/net/HttpClient.h"
#include "support/LoopbackServer.h"

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const size_t size = 1024 * 1024;
    testsupport::LoopbackServer server;
    server.paced("/paced", testsupport::patternBytes(size), 32 * 1024, std::chrono::milliseconds(2));
    server.chunked("/chunked", size, 32 * 1024, std::chrono::milliseconds(2));

    for (const char* path : {"/paced", "/chunked"}) {
        std::vector<double> micros;
        bool ok = true;
        for (int r = 0; r < rounds; ++r) {
            rt::HttpClient client;
            rt::HttpRequest req;
            req.url = server.url(path);
            auto t = client.start(req);
            // A short pause, so that pieces arrive between polls; bounded.
            for (int i = 0; i < 20000 && !t->finished(); ++i) {
                auto a = std::chrono::steady_clock::now();
                client.poll();
                auto b = std::chrono::steady_clock::now();
                micros.push_back(std::chrono::duration<double, std::micro>(b - a).count());
                std::this_thread::sleep_for(std::chrono::microseconds(1000));
            }
            ok = ok && t->finished() && !t->failed() && t->data().size() == size;
        }
        std::sort(micros.begin(), micros.end());
        std::printf("%-9s %s  polls %zu  median %.1f us  p99 %.1f us  max %.1f us\n", path, ok ? "ok  " : "FAIL",
                    micros.size(), micros[micros.size() / 2], micros[micros.size() * 99 / 100], micros.back());
    }
    return 0;
}
