#pragma once
// The web sign-in with a Facebook account: the create-auth request, the web
// view over the menu, the handler-page test, the verify request and the
// profile it stores.
#include <memory>
#include <string>

namespace rt {
class HttpTransfer;
class WebView;
}  // namespace rt

namespace hc {

class MainController;
struct MenuView;

class WebSignIn {
public:
    // Longer sign-in answers are refused: the real ones are a few KiB.
    static constexpr size_t MaxAnswerBytes = 64 * 1024;

    explicit WebSignIn(MainController& mc) : m_mc(mc) {}
    ~WebSignIn();
    WebSignIn(const WebSignIn&) = delete;
    WebSignIn& operator=(const WebSignIn&) = delete;

    void wire(MenuView& v);  // kfc

    void signInButtonHandlerj();
    void startAuth(const std::string& providerId);
    void authURLCreated();
    void changeLocation();
    void getAccountInfo();
    void registerComplete();
    void errorHandler();
    // The device's back key on the menu: an open sign-in view closes as when
    // the player closes it. False when no view was open.
    bool backKey();

    // The sign-in under way; each sign-in overwrites them.
    std::shared_ptr<rt::WebView> webView;
    std::string sessionId;
    std::string requestUri;

private:
    std::shared_ptr<rt::HttpTransfer> post(const std::string& url, const std::string& body);
    void webViewClosed();
    void dropWebView();

    MainController& m_mc;
    // Set while the create-auth request has no answer: one sign-in at a time.
    std::shared_ptr<rt::HttpTransfer> m_createAuth;
    std::shared_ptr<rt::HttpTransfer> m_verify;
};

}  // namespace hc
