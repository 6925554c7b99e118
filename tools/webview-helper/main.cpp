// hidden-cats-webview: the desktop game's sign-in window, placed at X, Y and
// WIDTH x HEIGHT on the screen. Loads each line of standard input, the first
// address included (a command line is readable by every user of the machine,
// and a sign-in address carries the session's state), writes each address it
// shows as one line on standard output, and closes when its input ends.
//
//   hidden-cats-webview X Y WIDTH HEIGHT
//
// The window keeps no cookies or site data: each sign-in starts afresh.
#include <fcntl.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int g_out = -1;  // private copies of standard output and input, kept from WebKit's own processes
std::string g_pending;
bool g_loaded = false;  // a page has been asked for

bool isWebAddress(const char* url) {
    return url && (std::strncmp(url, "https://", 8) == 0 || std::strncmp(url, "http://", 7) == 0);
}

void writeLine(const char* uri) {
    std::string line;
    for (const char* p = uri; *p; ++p)
        if (*p != '\n' && *p != '\r') line += *p;
    line += '\n';
    for (size_t done = 0; done < line.size();) {
        ssize_t n = ::write(g_out, line.data() + done, line.size() - done);
        if (n <= 0) {
            // The game is gone: nobody is left to sign in for.
            gtk_main_quit();
            return;
        }
        done += static_cast<size_t>(n);
    }
}

void onUri(WebKitWebView* view, GParamSpec*, gpointer) {
    if (const char* uri = webkit_web_view_get_uri(view)) writeLine(uri);
}

// Only web pages: no file, data or custom-scheme address opens in a sign-in window.
gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;
    auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (!isWebAddress(uri) && !(uri && std::strcmp(uri, "about:blank") == 0)) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    return FALSE;
}

gboolean onInput(GIOChannel* channel, GIOCondition condition, gpointer data) {
    auto* view = static_cast<WebKitWebView*>(data);
    if (condition & G_IO_IN) {
        char buf[4096];
        ssize_t n = ::read(g_io_channel_unix_get_fd(channel), buf, sizeof buf);
        if (n > 0) {
            g_pending.append(buf, static_cast<size_t>(n));
            for (size_t nl = g_pending.find('\n'); nl != std::string::npos; nl = g_pending.find('\n')) {
                std::string url = g_pending.substr(0, nl);
                g_pending.erase(0, nl + 1);
                if (isWebAddress(url.c_str())) {
                    webkit_web_view_load_uri(view, url.c_str());
                    g_loaded = true;
                } else if (!g_loaded) {
                    // A first line that is no web page: nothing to sign in on.
                    gtk_main_quit();
                    return FALSE;
                }
            }
            if (g_pending.size() > 64 * 1024) g_pending.clear();
            return TRUE;
        }
    }
    gtk_main_quit();
    return FALSE;
}

int number(const char* s, int fallback) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    // Negative places are screens to the left of or above the first one.
    return (end && *end == '\0' && v >= -100000 && v <= 100000) ? static_cast<int>(v) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: hidden-cats-webview X Y WIDTH HEIGHT < addresses\n");
        return 2;
    }
    // WebKit starts helper processes of its own; they must not hold the game's
    // socket open, or the game would never see this window close.
    int in = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
    g_out = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
    int devnull = ::open("/dev/null", O_RDWR);
    if (in < 0 || g_out < 0 || devnull < 0) return 1;
    ::dup2(devnull, 0);
    ::dup2(devnull, 1);
    ::close(devnull);

    gtk_init(&argc, &argv);
    int x = number(argv[1], 0), y = number(argv[2], 0);
    int width = std::max(number(argv[3], 960), 200), height = std::max(number(argv[4], 540), 200);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Hidden Cats");
    gtk_window_set_default_size(GTK_WINDOW(window), width, height);
    // The place is the game window's own, inside any frame the window manager
    // adds: static gravity puts this window's inside there too, over the game.
    gtk_window_set_gravity(GTK_WINDOW(window), GDK_GRAVITY_STATIC);
    gtk_window_move(GTK_WINDOW(window), x, y);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    WebKitWebContext* context = webkit_web_context_new_ephemeral();
    auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
    g_signal_connect(view, "notify::uri", G_CALLBACK(onUri), nullptr);
    g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

    GIOChannel* channel = g_io_channel_unix_new(in);
    g_io_add_watch(channel, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), onInput, view);

    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
