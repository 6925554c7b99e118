#pragma once
// A web server on 127.0.0.1 for tests: a free port, a background thread, and
// per-path answers, including the broken ones (stall, truncation, reset).
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// Deterministic bytes, so a test can check a download byte for byte.
inline std::string patternBytes(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return s;
}

// A loopback port with nothing listening on it: bound, read, closed.
inline int unusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
}

class LoopbackServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    struct Received {
        std::string method;
        std::string path;
        std::string body;
        httplib::Headers headers;
    };

    LoopbackServer() : LoopbackServer(std::make_unique<httplib::Server>(), "http") {}

#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
    // An https server answering with the certificate and key in these PEM files.
    LoopbackServer(const std::string& certPath, const std::string& keyPath)
        : LoopbackServer(std::make_unique<httplib::SSLServer>(certPath.c_str(), keyPath.c_str()), "https") {}
#endif

    ~LoopbackServer() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_server->stop();
        if (m_thread.joinable()) m_thread.join();
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return m_port; }
    std::string url(const std::string& path) const {
        return m_scheme + "://127.0.0.1:" + std::to_string(m_port) + path;
    }

    // Any answer of one's own (checks on the request, odd statuses, headers).
    void handle(const std::string& path, Handler h) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_routes[path] = std::move(h);
    }

    // 200 with Content-Length.
    void body(const std::string& path, std::string content, std::string type = "application/octet-stream") {
        handle(path, [content = std::move(content), type = std::move(type)](const httplib::Request&,
                                                                            httplib::Response& res) {
            res.set_content(content, type.c_str());
        });
    }

    void status(const std::string& path, int code, std::string content = "error page") {
        handle(path, [code, content = std::move(content)](const httplib::Request&, httplib::Response& res) {
            res.status = code;
            res.set_content(content, "text/plain");
        });
    }

    // 200 with Content-Length, sent piece by piece with a pause between pieces,
    // so a client sees the body arrive over several steps.
    void paced(const std::string& path, std::string content, size_t piece,
               std::chrono::milliseconds pause) {
        auto shared = std::make_shared<const std::string>(std::move(content));
        handle(path, [this, shared, piece, pause](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(shared->size(), "application/octet-stream",
                                     [this, shared, piece, pause](size_t offset, size_t, httplib::DataSink& sink) {
                                         size_t n = std::min(piece, shared->size() - offset);
                                         if (!sink.write(shared->data() + offset, n)) return false;
                                         if (offset + n < shared->size()) return !waitOrStop(pause);
                                         return true;
                                     });
        });
    }

    // Chunked (no Content-Length): patternBytes(bytes) in pieces.
    void chunked(const std::string& path, size_t bytes, size_t piece = 16 * 1024,
                 std::chrono::milliseconds pause = std::chrono::milliseconds(0)) {
        handle(path, [this, bytes, piece, pause](const httplib::Request&, httplib::Response& res) {
            auto content = std::make_shared<std::string>(patternBytes(bytes));
            res.set_chunked_content_provider(
                "application/octet-stream", [this, content, piece, pause](size_t offset, httplib::DataSink& sink) {
                    if (offset >= content->size()) {
                        sink.done();
                        return true;
                    }
                    size_t n = std::min(piece, content->size() - offset);
                    if (!sink.write(content->data() + offset, n)) return false;
                    return pause.count() == 0 || !waitOrStop(pause);
                });
        });
    }

    // Sends nothing at all for up to `bound` (less when the server stops).
    void stall(const std::string& path, std::chrono::milliseconds bound = std::chrono::seconds(20)) {
        handle(path, [this, bound](const httplib::Request&, httplib::Response& res) {
            waitOrStop(bound);
            res.set_content("late", "text/plain");
        });
    }

    // Announces `announced` bytes, sends the first `sent` of patternBytes, closes.
    void truncated(const std::string& path, size_t announced, size_t sent) {
        handle(path, [announced, sent](const httplib::Request&, httplib::Response& res) {
            auto content = std::make_shared<std::string>(patternBytes(sent));
            res.set_content_provider(announced, "application/octet-stream",
                                     [content](size_t, size_t, httplib::DataSink& sink) {
                                         sink.write(content->data(), content->size());
                                         return false;  // httplib closes the connection
                                     });
        });
    }

    // Sends `sentBefore` bytes of a longer answer, then resets the connection
    // (RST, not an orderly close).
    void reset(const std::string& path, size_t sentBefore) {
        handle(path, [this, sentBefore](const httplib::Request& req, httplib::Response& res) {
            int peerPort = req.remote_port;
            auto content = std::make_shared<std::string>(patternBytes(sentBefore));
            res.set_content_provider(sentBefore * 2 + 1, "application/octet-stream",
                                     [this, content, peerPort](size_t, size_t, httplib::DataSink& sink) {
                                         sink.write(content->data(), content->size());
                                         waitOrStop(std::chrono::milliseconds(50));
                                         resetConnection(peerPort);
                                         return false;
                                     });
        });
    }

    std::vector<Received> received() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }

private:
    LoopbackServer(std::unique_ptr<httplib::Server> server, std::string scheme)
        : m_server(std::move(server)), m_scheme(std::move(scheme)) {
        // A certificate or key httplib could not load.
        if (!m_server->is_valid()) throw std::runtime_error("loopback server: cannot start");
        // Short keep-alive so that stop() never waits long on an idle connection.
        m_server->set_keep_alive_timeout(1);
        // Not httplib's default SO_REUSEPORT: a port is this server's alone.
        m_server->set_socket_options([](int sock) {
            int yes = 1;
            ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        auto route = [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); };
        m_server->Get(".*", route);
        m_server->Post(".*", route);
        m_port = m_server->bind_to_any_port("127.0.0.1");
        if (m_port <= 0) throw std::runtime_error("loopback server: cannot bind");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        // stop() is a no-op until the accept loop runs, so wait for it (bounded).
        for (int i = 0; i < 2000 && !m_server->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void serve(const httplib::Request& req, httplib::Response& res) {
        Handler h;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_received.push_back({req.method, req.path, req.body, req.headers});
            auto it = m_routes.find(req.path);
            if (it != m_routes.end()) h = it->second;
        }
        if (h) {
            h(req, res);
        } else {
            res.status = 404;
            res.set_content("no route", "text/plain");
        }
    }

    // True when the server is stopping.
    bool waitOrStop(std::chrono::milliseconds d) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_wake.wait_for(lock, d, [this] { return m_stopping; });
    }

    // httplib does not hand out the socket, so find it by its two ports. An
    // abortive close needs the last reference closed with a zero linger; dup2
    // does that while leaving httplib a harmless descriptor to close later.
    void resetConnection(int peerPort) {
        for (int fd = 0; fd < 4096; ++fd) {
            sockaddr_in local{}, peer{};
            socklen_t ll = sizeof local, pl = sizeof peer;
            if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &ll) != 0) continue;
            if (local.sin_family != AF_INET || ntohs(local.sin_port) != m_port) continue;
            if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) != 0) continue;
            if (ntohs(peer.sin_port) != peerPort) continue;
            linger lg{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
            int devnull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
            if (devnull >= 0) {
                ::dup2(devnull, fd);
                ::close(devnull);
            }
            return;
        }
    }

    std::unique_ptr<httplib::Server> m_server;
    std::string m_scheme;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::map<std::string, Handler> m_routes;
    std::vector<Received> m_received;
};

}  // namespace testsupport
