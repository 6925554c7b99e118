#pragma once
// The desktop's web view: a small helper program on WebKitGTK (tools/webview-helper)
// that shows the page in a window of its own and reports each address as a line.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/services/WebView.h"

struct SDL_Window;

namespace rt::sdl {

// Where the game's window stands on the screen, in screen pixels; none when
// that cannot be told.
using GameWindowPlace = std::function<std::optional<ViewRect>()>;

// The place of an SDL window, read when asked (it moves and goes full screen).
GameWindowPlace placeOf(SDL_Window* window);

// The helper's rectangle on the screen: the viewport, given in stage
// coordinates, over the game's window, which shows the whole stage. Without
// the window's place, the viewport as it is.
ViewRect helperRect(ViewRect viewport, const std::optional<ViewRect>& gameWindow);

// The helper is started without a shell on the first load, as
// `HELPER X Y WIDTH HEIGHT`; every address, the first included, goes to it as
// a line on its standard input, never on its command line, which any user of
// the machine can read. It writes every address change as one line on its
// standard output and ends when its input closes (or, lingering, by signal).
// Its end without a dispose is the player closing the window; a helper that
// cannot be started, or an address it could not be given, reports closed at
// the next pump.
class WebKitView : public WebView {
public:
    WebKitView(std::filesystem::path helper, GameWindowPlace gameWindow)
        : m_helper(std::move(helper)), m_gameWindow(std::move(gameWindow)) {}
    ~WebKitView() override;
    WebKitView(const WebKitView&) = delete;
    WebKitView& operator=(const WebKitView&) = delete;

    // Reads what the helper wrote; reports it. Never blocks.
    void poll();
    // True once the helper, if one ran, has ended and been waited for; one
    // that lingers after a dispose is ended by signal after some calls.
    bool reaped();

protected:
    void onLoad(const std::string& url) override;
    void onDispose() override;

private:
    bool spawn();
    bool sendLine(const std::string& url);
    void stopHelper();

    std::filesystem::path m_helper;
    GameWindowPlace m_gameWindow;
    pid_t m_pid = -1;
    int m_fd = -1;  // the game's end of the helper's standard input and output
    std::string m_partial;
    bool m_dropLine = false;  // the rest of an overlong line is skipped
    bool m_closeDue = false;
    int m_pumpsSinceDispose = 0;
};

class WebKitViews : public WebViewFactory {
public:
    explicit WebKitViews(std::filesystem::path helper, GameWindowPlace gameWindow = {});
    // "hidden-cats-webview" in the folder of the running program.
    static std::filesystem::path besideExecutable();

    std::shared_ptr<WebView> create() override;
    void pump() override;
    // A helper may write at any moment: while one runs (or lingers after a
    // dispose) its view is read every frame.
    bool idle() const override { return m_views.empty(); }

private:
    std::filesystem::path m_helper;
    GameWindowPlace m_gameWindow;
    std::vector<std::shared_ptr<WebKitView>> m_views;
};

}  // namespace rt::sdl
