#include "runtime/backend/sdl/WebKitView.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "runtime/Runtime.h"
#include "runtime/core/Log.h"

extern char** environ;

namespace rt::sdl {
namespace {

// An address is one line of the protocol; a longer line is no address we use.
constexpr size_t kMaxLine = 64 * 1024;
constexpr size_t kMaxReadPerPoll = 256 * 1024;
constexpr int kPumpsBeforeTerm = 90;
constexpr int kPumpsBeforeKill = 300;

std::string whole(double v) {
    return std::to_string(static_cast<long long>(v));
}

bool isOneLine(const std::string& s) {
    return s.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

}  // namespace

GameWindowPlace placeOf(SDL_Window* window) {
    return [window]() -> std::optional<ViewRect> {
        if (!window) return std::nullopt;
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &w, &h);
        if (w <= 0 || h <= 0) return std::nullopt;
        return ViewRect{double(x), double(y), double(w), double(h)};
    };
}

ViewRect helperRect(ViewRect viewport, const std::optional<ViewRect>& gameWindow) {
    if (!gameWindow) return viewport;
    const double sx = gameWindow->width / Runtime::StageWidth;
    const double sy = gameWindow->height / Runtime::StageHeight;
    return {std::round(gameWindow->x + viewport.x * sx), std::round(gameWindow->y + viewport.y * sy),
            std::round(viewport.width * sx), std::round(viewport.height * sy)};
}

WebKitView::~WebKitView() {
    stopHelper();
    if (m_pid > 0) {
        // The game is going: the helper gets no time to tidy up.
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

bool WebKitView::spawn() {
    if (::access(m_helper.c_str(), X_OK) != 0) {
        logLine("web view: no helper program at " + m_helper.string());
        return false;
    }
    int fds[2];
    // A socket rather than pipes: the game's writes then never raise SIGPIPE
    // (MSG_NOSIGNAL), and one descriptor carries both directions.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        logLine(std::string("web view: socketpair: ") + std::strerror(errno));
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on 0 and 1; every other descriptor of ours stays closed to it.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    ViewRect r = helperRect(viewport(), m_gameWindow ? m_gameWindow() : std::nullopt);
    std::vector<std::string> args = {m_helper.string(), whole(r.x), whole(r.y), whole(r.width), whole(r.height)};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = ::posix_spawn(&pid, m_helper.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        logLine(std::string("web view: cannot start the helper: ") + std::strerror(rc));
        return false;
    }
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    m_pid = pid;
    m_fd = fds[0];
    return true;
}

// A helper that is gone reports closed through poll(); one that cannot take
// the whole line at once is no window the player could sign in with.
bool WebKitView::sendLine(const std::string& url) {
    if (m_fd < 0) return true;
    std::string line = url + "\n";
    ssize_t n = ::send(m_fd, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    return n < 0 ? errno == EPIPE || errno == ECONNRESET : static_cast<size_t>(n) == line.size();
}

void WebKitView::onLoad(const std::string& url) {
    if (m_closeDue) return;
    // An address that would read as two lines, or that the helper would drop
    // as overlong, opens no window: to the game, the player closed it.
    if (!isOneLine(url) || url.size() > kMaxLine) {
        logLine("web view: refused an address that is not one line");
        m_closeDue = true;
        stopHelper();
        return;
    }
    if (m_pid <= 0 && !spawn()) {
        m_closeDue = true;
        return;
    }
    if (!sendLine(url)) {
        logLine("web view: the helper did not take the address");
        m_closeDue = true;
        stopHelper();
    }
}

void WebKitView::stopHelper() {
    if (m_fd >= 0) {
        ::close(m_fd);  // the helper reads the end of its input and closes its window
        m_fd = -1;
    }
}

void WebKitView::onDispose() {
    // The end of its input asks the helper to close its window; reaped() sees it go.
    stopHelper();
    m_partial.clear();
}

bool WebKitView::reaped() {
    if (m_pid <= 0) return true;
    pid_t done = ::waitpid(m_pid, nullptr, WNOHANG);
    if (done == m_pid || (done < 0 && errno == ECHILD)) {
        m_pid = -1;
        return true;
    }
    // Counted in frames, not read from a clock: a helper that does not go on
    // its own within about three seconds is told to, then made to.
    ++m_pumpsSinceDispose;
    if (m_pumpsSinceDispose == kPumpsBeforeTerm) ::kill(m_pid, SIGTERM);
    if (m_pumpsSinceDispose == kPumpsBeforeKill) ::kill(m_pid, SIGKILL);
    return false;
}

void WebKitView::poll() {
    if (disposed()) return;
    if (m_closeDue) {
        m_closeDue = false;
        reportClosed();
        return;
    }
    if (m_fd < 0) return;
    bool ended = false;
    char buf[4096];
    // A bounded read a frame: a helper that writes without end cannot stall the game.
    for (size_t readNow = 0; readNow < kMaxReadPerPoll;) {
        ssize_t n = ::recv(m_fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) {
            readNow += static_cast<size_t>(n);
            m_partial.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n == 0)
            ended = true;
        else if (errno == EINTR)
            continue;
        else if (errno != EAGAIN && errno != EWOULDBLOCK)
            ended = true;
        break;
    }
    size_t start = 0;
    for (size_t nl = m_partial.find('\n'); nl != std::string::npos && !disposed(); nl = m_partial.find('\n', start)) {
        std::string line = m_partial.substr(start, nl - start);
        start = nl + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (m_dropLine) {
            m_dropLine = false;
            continue;
        }
        if (line.size() > kMaxLine) continue;
        if (!line.empty()) reportLocation(line);
    }
    if (disposed()) return;
    m_partial.erase(0, start);
    if (m_partial.size() > kMaxLine) {
        m_partial.clear();
        m_dropLine = true;
    }
    if (ended) {
        stopHelper();
        reportClosed();
    }
}

WebKitViews::WebKitViews(std::filesystem::path helper, GameWindowPlace gameWindow)
    : m_helper(std::move(helper)), m_gameWindow(std::move(gameWindow)) {}

std::filesystem::path WebKitViews::besideExecutable() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "hidden-cats-webview";
    return self.parent_path() / "hidden-cats-webview";
}

std::shared_ptr<WebView> WebKitViews::create() {
    auto view = std::make_shared<WebKitView>(m_helper, m_gameWindow);
    m_views.push_back(view);
    return view;
}

void WebKitViews::pump() {
    auto views = m_views;
    for (auto& v : views) v->poll();
    // A disposed view stays until its helper has ended, so no helper is left a zombie.
    m_views.erase(
        std::remove_if(m_views.begin(), m_views.end(), [](const auto& v) { return v->disposed() && v->reaped(); }),
        m_views.end());
}

}  // namespace rt::sdl
