// hidden-cats-content-server --root DIR [--port N] [--port-file FILE]
// Serves the files under DIR on 127.0.0.1 only; port 0 picks a free port, which
// --port-file receives. Stops cleanly on SIGTERM or SIGINT.
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "ContentServer.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: hidden-cats-content-server --root DIR [--port N] [--port-file FILE]\n");
    return 2;
}

// Written under a temporary name and renamed, so a reader polling for the file
// never sees half a number.
bool writePortFile(const std::filesystem::path& file, int port) {
    auto tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << port << "\n";
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path root;
    std::filesystem::path portFile;
    long port = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        std::string value = argv[++i];
        if (arg == "--root") {
            root = value;
        } else if (arg == "--port") {
            char* end = nullptr;
            port = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || port < 0 || port > 65535) return usage();
        } else if (arg == "--port-file") {
            portFile = value;
        } else {
            return usage();
        }
    }
    std::error_code ec;
    if (root.empty()) return usage();
    if (!std::filesystem::is_directory(root, ec)) {
        std::fprintf(stderr, "content-server: not a folder: %s\n", root.c_str());
        return 1;
    }

    // Blocked before any thread starts, so every thread inherits the mask and the
    // signals reach only the sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    // An idle keep-alive connection holds up stop() for this long.
    server.set_keep_alive_timeout(1);
    // httplib's default adds SO_REUSEPORT, which would let a second server share
    // a fixed port silently instead of failing to bind.
    server.set_socket_options([](int sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    contentserver::installRoutes(server, root);
    // Loopback only: the content of a development folder is nobody else's business.
    int bound = port == 0 ? server.bind_to_any_port("127.0.0.1")
                          : (server.bind_to_port("127.0.0.1", static_cast<int>(port)) ? static_cast<int>(port) : -1);
    if (bound <= 0) {
        std::fprintf(stderr, "content-server: cannot bind 127.0.0.1:%ld\n", port);
        return 1;
    }
    if (!portFile.empty() && !writePortFile(portFile, bound)) {
        std::fprintf(stderr, "content-server: cannot write %s\n", portFile.c_str());
        return 1;
    }
    std::printf("serving %s on http://127.0.0.1:%d/\n", root.c_str(), bound);
    std::fflush(stdout);

    std::atomic<bool> listenerDone{false};
    std::thread listener([&server, &listenerDone] {
        server.listen_after_bind();
        listenerDone = true;
        // Wakes main should the accept loop end by itself.
        ::kill(::getpid(), SIGTERM);
    });
    int sig = 0;
    sigwait(&stopSignals, &sig);
    // stop() does nothing until the accept loop has started.
    while (!server.is_running() && !listenerDone)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server.stop();
    listener.join();
    std::printf("stopped\n");
    return 0;
}
