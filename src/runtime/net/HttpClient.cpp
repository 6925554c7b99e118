#include "runtime/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <string_view>

#include "runtime/core/CallLog.h"
#include "runtime/core/Log.h"
#include "runtime/net/Redaction.h"

namespace rt {
namespace {

constexpr long kConnectTimeoutSeconds = 10;
constexpr long kMaxRedirects = 5;

void initCurlOnce() {
    // Once per process, before the first handle; a function-local static makes
    // that hold however many clients are made.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ready) logLine("http: curl_global_init failed");
}

// Names are RFC 7230 tokens; values may not carry a line break or NUL, so that
// no caller can smuggle a second header or request line.
bool startsHttps(const std::string& url) {
    if (url.size() < 6) return false;
    std::string scheme = url.substr(0, 6);
    for (char& c : scheme)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return scheme == "https:";
}

bool isHeaderSafe(const std::string& name, const std::string& value) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (c <= 32 || c >= 127 || c == ':') return false;
    return value.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

}  // namespace

struct HttpClient::Impl {
    // One transfer that curl knows about. Owned through unique_ptr so that the
    // address handed to curl's callbacks stays put while the list changes.
    struct Active {
        std::shared_ptr<HttpTransfer> transfer;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        char errorBuf[CURL_ERROR_SIZE] = {};
        bool overCap = false;
        bool done = false;
        CURLcode result = CURLE_OK;
        curl_off_t total = 0;   // from the progress callback; 0 while unknown
        size_t reported = 0;    // bytes in the last Progress event
    };

    CallLog* log = nullptr;
    CURLM* multi = nullptr;
    long lowSpeedTime = 10;
    long timeLimitCap = 0;
    std::string caFile;  // empty: the system's certificates
    Redactor redactor;
    std::vector<std::unique_ptr<Active>> active;  // in start order
    // Refused before curl saw them; their IoError goes out with the next poll.
    std::vector<std::shared_ptr<HttpTransfer>> refused;
    bool polling = false;

    std::string redact(const std::string& s) const { return redactor.redact(s); }

    long timeLimitOf(const HttpRequest& req) const {
        if (timeLimitCap <= 0) return std::max(0L, req.timeLimitMs);
        return req.timeLimitMs > 0 ? std::min(req.timeLimitMs, timeLimitCap) : 0;
    }

    static size_t onWrite(char* ptr, size_t size, size_t nmemb, void* user) {
        auto* a = static_cast<Active*>(user);
        size_t n = size * nmemb;
        std::string& data = a->transfer->m_data;
        // Counted here because curl's own size limit does not stop a chunked
        // answer; a short count makes curl abort with a write error.
        if (n > a->transfer->m_request.maxBytes - std::min(data.size(), a->transfer->m_request.maxBytes)) {
            a->overCap = true;
            return 0;
        }
        data.append(ptr, n);
        return n;
    }

    // Only notes the numbers: events go out from poll(), after curl has returned.
    static int onProgress(void* user, curl_off_t dltotal, curl_off_t, curl_off_t, curl_off_t) {
        static_cast<Active*>(user)->total = dltotal;
        return 0;
    }

    void release(Active& a) {
        curl_multi_remove_handle(multi, a.easy);
        curl_easy_cleanup(a.easy);
        curl_slist_free_all(a.headers);
        a.easy = nullptr;
        a.headers = nullptr;
    }

    // The flags are set by poll(), when the IoError goes out.
    void noteFailure(HttpTransfer& t, const std::string& why) {
        t.m_errorText = redact(why);
        std::string().swap(t.m_data);
        logLine("http " + t.m_request.method + " " + redact(t.m_request.url) + " failed: " + t.m_errorText);
    }

    std::unique_ptr<Active> makeActive(const std::shared_ptr<HttpTransfer>& t, std::string& why);
};

std::unique_ptr<HttpClient::Impl::Active> HttpClient::Impl::makeActive(const std::shared_ptr<HttpTransfer>& t,
                                                                      std::string& why) {
    const HttpRequest& req = t->m_request;
    bool post = req.method == "POST";
    if (!post && req.method != "GET") {
        why = "unsupported method";
        return nullptr;
    }
    auto a = std::make_unique<Active>();
    a->transfer = t;
    for (const auto& [name, value] : req.headers) {
        if (!isHeaderSafe(name, value)) {
            why = "header refused: " + name;
            curl_slist_free_all(a->headers);
            return nullptr;
        }
        a->headers = curl_slist_append(a->headers, (name + ": " + value).c_str());
    }
    // Without this curl waits for a 100-continue before sending a larger body.
    if (post) a->headers = curl_slist_append(a->headers, "Expect:");

    a->easy = curl_easy_init();
    if (!a->easy) {
        curl_slist_free_all(a->headers);
        why = "cannot create a transfer";
        return nullptr;
    }
    CURL* e = a->easy;
    curl_easy_setopt(e, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, a.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, a->errorBuf);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A request that starts on https stays on it: a redirect to plain http
    // would hand its body and answer to anyone on the way.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, startsHttps(req.url) ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, req.followRedirects ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    if (!caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, caFile.c_str());
    if (long limit = timeLimitOf(req); limit > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limit);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, lowSpeedTime);
    // A status of 400 or more is a failure, and its body is never delivered.
    curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    // Refuses an announced oversize answer at once; chunked ones are caught in onWrite.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req.maxBytes));
    // Name lookups run in curl's resolver thread. Removing a handle (cancel, or
    // curl's own time-out) while that thread is still in getaddrinfo would join
    // it and stall the frame; with this flag curl detaches the thread instead and
    // the thread frees itself when the lookup returns. That lets cancel() remove
    // at once rather than keep cancelled handles in the multi until they end.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, a.get());
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Impl::onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, a.get());
    if (a->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, a->headers);
    if (post) {
        // The body lives in the transfer's request, which outlives the handle.
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, req.body.data());
    }
    if (CURLMcode mc = curl_multi_add_handle(multi, e); mc != CURLM_OK) {
        why = curl_multi_strerror(mc);
        curl_easy_cleanup(e);
        curl_slist_free_all(a->headers);
        return nullptr;
    }
    return a;
}

HttpClient::HttpClient(CallLog* log) : m_impl(std::make_unique<Impl>()) {
    initCurlOnce();
    m_impl->log = log;
    m_impl->multi = curl_multi_init();
    if (!m_impl->multi) logLine("http: cannot create the transfer pool");
}

HttpClient::~HttpClient() {
    for (auto& a : m_impl->active) m_impl->release(*a);
    if (m_impl->multi) curl_multi_cleanup(m_impl->multi);
}

std::shared_ptr<HttpTransfer> HttpClient::start(HttpRequest req) {
    std::shared_ptr<HttpTransfer> t(new HttpTransfer(std::move(req)));
    const HttpRequest& r = t->m_request;
    if (m_impl->log) {
        std::string line = "http " + r.method + " " + r.url;
        if (r.method == "POST") line += " " + r.body;
        m_impl->log->record(m_impl->redact(line));
    }
    std::string why = "no transfer pool";
    auto a = m_impl->multi ? m_impl->makeActive(t, why) : nullptr;
    if (!a) {
        m_impl->noteFailure(*t, why);
        m_impl->refused.push_back(t);
        return t;
    }
    m_impl->active.push_back(std::move(a));
    return t;
}

void HttpClient::cancel(const std::shared_ptr<HttpTransfer>& transfer) {
    if (!transfer) return;
    // Marked first: an event of this transfer already taken out by the running
    // poll() is skipped.
    transfer->m_cancelled = true;
    std::string().swap(transfer->m_data);
    auto& act = m_impl->active;
    auto it = std::find_if(act.begin(), act.end(), [&](const auto& a) { return a->transfer == transfer; });
    if (it != act.end()) {
        m_impl->release(**it);
        act.erase(it);
    }
    auto& ref = m_impl->refused;
    ref.erase(std::remove(ref.begin(), ref.end(), transfer), ref.end());
}

size_t HttpClient::inFlight() const { return m_impl->active.size() + m_impl->refused.size(); }

void HttpClient::addSecret(const std::string& s) {
    if (s.empty() || m_impl->redactor.addSecret(s)) return;
    logLine("http: a secret of " + std::to_string(s.size()) +
            " characters is too short to hide wherever it stands; only its name hides it");
}

void HttpClient::addSecretName(const std::string& name) { m_impl->redactor.addSecretName(name); }

void HttpClient::setTimeLimitCap(long ms) { m_impl->timeLimitCap = std::max(0L, ms); }

void HttpClient::setLowSpeedTime(long seconds) { m_impl->lowSpeedTime = std::max(1L, seconds); }

void HttpClient::setCaFile(const std::string& path) { m_impl->caFile = path; }

void HttpClient::poll() {
    Impl& m = *m_impl;
    // A handler that polls again (or a nested frame) must not dispatch into a
    // handler that is still running; the outer poll finishes the work.
    if (m.polling || !m.multi) return;
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }  // also when a handler throws
    } guard(m.polling);

    struct Pending {
        std::shared_ptr<HttpTransfer> transfer;
        std::string type;
        long long loaded = 0;
        long long total = 0;
    };
    std::vector<Pending> out;
    for (auto& t : m.refused) {
        t->m_finished = true;
        t->m_failed = true;
        out.push_back({t, EventType::IoError});
    }
    m.refused.clear();

    int running = 0;
    if (!m.active.empty()) {
        CURLMcode mc = curl_multi_perform(m.multi, &running);
        if (mc != CURLM_OK) logLine(std::string("http: curl_multi_perform: ") + curl_multi_strerror(mc));
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Impl::Active* a = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&a));
            if (!a) continue;
            a->done = true;
            a->result = msg->data.result;
        }
    }

    for (auto it = m.active.begin(); it != m.active.end();) {
        Impl::Active& a = **it;
        HttpTransfer& t = *a.transfer;
        // The announced length as soon as the headers are in, even when the
        // progress callback has not run since; 0 for a chunked answer.
        curl_off_t length = -1;
        curl_easy_getinfo(a.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        long long total = length > 0 ? length : std::max<curl_off_t>(0, a.total);
        if (a.done) curl_easy_getinfo(a.easy, CURLINFO_RESPONSE_CODE, &t.m_status);
        // Only a 2xx answer is one: a redirect left unfollowed is no answer.
        bool ok = a.done && a.result == CURLE_OK && t.m_status >= 200 && t.m_status < 300;
        // A failed transfer reports no last progress: its bytes are dropped.
        if (t.m_data.size() != a.reported && (!a.done || ok)) {
            a.reported = t.m_data.size();
            out.push_back({a.transfer, EventType::Progress, static_cast<long long>(a.reported), total});
        }
        if (!a.done) {
            ++it;
            continue;
        }
        if (ok) {
            t.m_finished = true;
            out.push_back({a.transfer, EventType::Complete});
        } else {
            std::string why;
            if (a.overCap)
                why = "answer larger than " + std::to_string(t.m_request.maxBytes) + " bytes";
            else if (a.result == CURLE_OK && t.m_status >= 300 && t.m_status < 400)
                why = "redirect not followed (HTTP status " + std::to_string(t.m_status) + ")";
            else if (a.result == CURLE_OK)
                why = "HTTP status " + std::to_string(t.m_status);
            else
                why = a.errorBuf[0] ? a.errorBuf : curl_easy_strerror(a.result);
            m.noteFailure(t, why);
            t.m_finished = true;
            t.m_failed = true;
            out.push_back({a.transfer, EventType::IoError});
        }
        m.release(a);
        it = m.active.erase(it);
    }

    // Everything above left the client consistent: handlers may now start,
    // cancel or drop transfers freely.
    for (auto& p : out) {
        if (p.transfer->m_cancelled) continue;
        if (p.type == EventType::Progress) {
            ProgressEvent e(p.type, p.loaded, p.total);
            p.transfer->dispatch(e);
        } else {
            Event e(p.type);
            p.transfer->dispatch(e);
        }
    }
}

}  // namespace rt
