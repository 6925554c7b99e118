#pragma once
// The web sign-in with a Facebook account: the create-auth request, the web
// view over the menu, the handler-page test, the verify request and the
// profile it stores.
#include <memory>
#include <string>

#include "runtime/time/Scope.h"

namespace rt {
class HttpTransfer;
class WebView;
}  // namespace rt

namespace hc {

class MainController;
struct MenuView;
struct RunState;

class WebSignIn {
public:
    // Longer sign-in answers are refused: the real ones are a few KiB.
    static constexpr size_t MaxAnswerBytes = 64 * 1024;

    WebSignIn(MainController& mc, RunState& run) : m_mc(mc), m_run(run) {}
    ~WebSignIn();
    WebSignIn(const WebSignIn&) = delete;
    WebSignIn& operator=(const WebSignIn&) = delete;

    void wire(MenuView& v, rt::Scope& visit);  // kfc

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
    RunState& m_run;
    // Set while the create-auth request has no answer: one sign-in at a time.
    std::shared_ptr<rt::HttpTransfer> m_createAuth;
    std::shared_ptr<rt::HttpTransfer> m_verify;
    // The requests' and the view's listeners, ended with the sign-in's owner.
    rt::Scope m_life;
};

}  // namespace hc
