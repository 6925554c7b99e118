#include "social/WebSignIn.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "runtime/Runtime.h"
#include "runtime/core/Log.h"
#include "runtime/net/HttpClient.h"
#include "runtime/services/ExtensionJson.h"
#include "runtime/services/WebView.h"
#include "shell/Wiring.h"
#include "social/ShownMenu.h"
#include "social/SignInAddress.h"
#include "social/SocialTexts.h"

namespace hc {
namespace {

constexpr const char* LocationListener = "changeLocation";
constexpr const char* ClosedListener = "webViewClosed";

std::optional<std::string> textField(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// Both requests' bodies keep the fields in the order the service documents.
std::string bodyText(const nlohmann::ordered_json& body) {
    return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

WebSignIn::~WebSignIn() {
    m_mc.platform().http.cancel(m_createAuth);
    m_mc.platform().http.cancel(m_verify);
    dropWebView();
}

void WebSignIn::wire(MenuView& v, rt::Scope& visit) {
    hc::wire(visit, *v.kfc, "signInButtonHandlerj", [this] { signInButtonHandlerj(); });
}

void WebSignIn::signInButtonHandlerj() {
    startAuth(social::FacebookProviderId);
}

std::shared_ptr<rt::HttpTransfer> WebSignIn::post(const std::string& url, const std::string& body) {
    rt::HttpClient& http = m_mc.platform().http;
    // The verify body carries the one-time code (inside requestUri) and the
    // session: their values never reach a log or call line.
    http.addSecretName("sessionId");
    http.addSecretName("requestUri");
    rt::HttpRequest req;
    req.method = "POST";
    req.url = url;
    req.headers = {{"Content-Type", "application/json"}};
    req.body = body;
    req.maxBytes = MaxAnswerBytes;
    // A redirect could carry the verify body, code and session included, to
    // another origin and bring its answer back as the profile: a redirect
    // answer is simply no answer.
    req.followRedirects = false;
    return http.start(std::move(req));
}

void WebSignIn::startAuth(const std::string& providerId) {
    // A second tap while the first request is out would make a second view.
    if (m_createAuth) return;
    nlohmann::ordered_json body = {{"continueUri", m_run.FIREBASE_REDIRECT_URL}, {"providerId", providerId}};
    m_createAuth = post(m_run.FIREBASE_CREATE_AUTH_URL, bodyText(body));
    if (!m_createAuth) return;
    m_life.listen(*m_createAuth, rt::EventType::Complete, "authURLCreated", [this](rt::Event&) { authURLCreated(); });
    m_life.listen(*m_createAuth, rt::EventType::IoError, "errorHandler", [this](rt::Event&) {
        m_createAuth.reset();
        errorHandler();
    });
}

void WebSignIn::authURLCreated() {
    auto transfer = std::move(m_createAuth);
    if (!transfer) return;
    // The player left the menu: no view opens over another screen.
    MenuView* v = shownMenu(m_mc);
    if (!v) return;
    auto answer = rt::parseJsonText(transfer->data());
    std::optional<std::string> sid, authUri;
    if (answer && answer->is_object()) {
        sid = textField(*answer, "sessionId");
        authUri = textField(*answer, "authUri");
    }
    // An answer that cannot start a sign-in leaves the menu as it was, so the
    // player can try again; the view opens web pages only.
    if (!sid || sid->empty() || !authUri || !isSafeWebAddress(*authUri)) {
        rt::logLine("sign-in: the create-auth answer cannot start a sign-in");
        return;
    }
    rt::WebViewFactory& views = m_mc.platform().webViews;
    // The sign-in buttons go as the view comes; the session is kept for the
    // verify request. The sign-in is built for one view at a time.
    v->kfc->hide();
    v->kvk->hide();
    sessionId = *sid;
    dropWebView();
    webView = views.create();
    if (!webView) {
        // A platform that could not make one: back to where the tap started.
        v->kfc->show();
        v->kvk->show();
        return;
    }
    m_life.listen(*webView, rt::EventType::LocationChange, LocationListener, [this](rt::Event&) { changeLocation(); });
    m_life.listen(*webView, rt::EventType::WebViewClosed, ClosedListener, [this](rt::Event&) { webViewClosed(); });
    // Over the whole display as it is now, above the menu; the player signs
    // in on the provider's pages inside it.
    rt::Stage& stage = m_mc.runtime().stage();
    webView->setViewport({0, 0, static_cast<double>(stage.stageWidth()), static_cast<double>(stage.stageHeight())});
    webView->load(*authUri);
}

void WebSignIn::changeLocation() {
    if (!webView) return;
    const std::string address = webView->location();
    // Besides the handler forms, the address must be on the redirect page's
    // own origin, or any site the player passes could hand the game a sign-in.
    if (!acceptsSignInAddress(address, m_run.FIREBASE_REDIRECT_URL)) return;
    dropWebView();
    requestUri = address;
    getAccountInfo();
}

void WebSignIn::getAccountInfo() {
    nlohmann::ordered_json body = {{"requestUri", requestUri}, {"sessionId", sessionId}, {"returnSecureToken", true}};
    auto transfer = post(m_run.FIREBASE_VERIFY_ASSERTION_URL, bodyText(body));
    if (!transfer) return;
    m_verify = transfer;
    std::weak_ptr<rt::HttpTransfer> weak = transfer;
    m_life.listen(*transfer, rt::EventType::Complete, "registerComplete", [this, weak](rt::Event&) {
        if (m_verify == weak.lock()) registerComplete();
    });
    m_life.listen(*transfer, rt::EventType::IoError, "errorHandler", [this, weak](rt::Event&) {
        if (m_verify == weak.lock()) m_verify.reset();
        errorHandler();
    });
}

void WebSignIn::registerComplete() {
    auto transfer = std::move(m_verify);
    if (!transfer) return;
    auto answer = rt::parseJsonText(transfer->data());
    std::optional<std::string> federatedId;
    if (answer && answer->is_object()) federatedId = textField(*answer, "federatedId");
    // Without the account's id there is no sign-in to keep.
    if (!federatedId) {
        rt::logLine("sign-in: the verify answer names no account");
        errorHandler();
        return;
    }
    // The profile: four writes, one flush. The answer's tokens are neither
    // held nor stored.
    rt::LocalStore& store = m_run.sharedStore();
    store.set(SharedKey::name, rt::StoreValue::text(textField(*answer, "displayName").value_or("")));
    store.set(SharedKey::fid, rt::StoreValue::text(*federatedId));
    store.set(SharedKey::ph, rt::StoreValue::text(textField(*answer, "photoUrl").value_or("")));
    store.set(SharedKey::fac, rt::StoreValue::text("1"));
    store.flush();
    // Shown only while the menu is; the next entry restores it otherwise.
    MenuView* v = shownMenu(m_mc);
    if (!v) return;
    v->bb->setText(rt::toText(store.get(SharedKey::name)));
    v->bb1->setText(rt::toText(store.get(SharedKey::score)));
    v->user_photoz->setSource(rt::toText(store.get(SharedKey::ph)));
    v->bb->show();
    v->bb1->show();
    v->bb3->show();
    v->sou->show();
}

void WebSignIn::errorHandler() {
    // Quiet by design: no message, no retry.
}

bool WebSignIn::backKey() {
    if (!webView) return false;
    webViewClosed();
    return true;
}

void WebSignIn::webViewClosed() {
    // The player gave up: nothing to verify, nothing stored, and the sign-in
    // buttons come back so that another try is possible.
    dropWebView();
    if (MenuView* v = shownMenu(m_mc)) {
        v->kfc->show();
        v->kvk->show();
    }
}

void WebSignIn::dropWebView() {
    if (!webView) return;
    webView->removeListener(rt::EventType::LocationChange, LocationListener);
    webView->removeListener(rt::EventType::WebViewClosed, ClosedListener);
    webView->dispose();
    // No view is open from here on: the back key then leaves the sign-in
    // buttons as the sign-in left them.
    webView.reset();
}

}  // namespace hc
