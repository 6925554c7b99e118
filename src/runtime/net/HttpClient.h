#pragma once
// Web requests on one thread: start() never blocks, poll() once per display frame
// drives every transfer a step and turns what happened into events.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/events/EventDispatcher.h"

namespace rt {

class CallLog;

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;             // http or https only
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // sent with a POST
    size_t maxBytes = 16 * 1024 * 1024;  // a longer answer fails the transfer
    // When false, a redirect answer fails the transfer rather than being
    // followed. Followed or not, no redirect ever leads from https to http.
    bool followRedirects = true;
    // A transfer not completed within this long fails; 0: no limit of its own.
    long timeLimitMs = 0;
};

// One request. Progress (ProgressEvent), then Complete or IoError, dispatched only
// from HttpClient::poll(); after either of the last two nothing more comes.
class HttpTransfer : public EventDispatcher {
public:
    // The answer's bytes once finished; emptied when the transfer fails or is
    // cancelled.
    const std::string& data() const { return m_data; }
    long status() const { return m_status; }  // the HTTP status once ended, else 0
    // Set when Complete or IoError goes out; failed() only for IoError.
    bool finished() const { return m_finished; }
    bool failed() const { return m_failed; }
    const std::string& errorText() const { return m_errorText; }
    const HttpRequest& request() const { return m_request; }

private:
    friend class HttpClient;
    explicit HttpTransfer(HttpRequest req) : m_request(std::move(req)) {}

    HttpRequest m_request;
    std::string m_data;
    std::string m_errorText;
    long m_status = 0;
    bool m_finished = false;
    bool m_failed = false;
    bool m_cancelled = false;
};

class HttpClient {
public:
    explicit HttpClient(CallLog* log = nullptr);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Records "http GET <url>" or "http POST <url> <body>" in the call log.
    std::shared_ptr<HttpTransfer> start(HttpRequest req);
    // Frees the transfer's resources; it dispatches nothing afterwards.
    void cancel(const std::shared_ptr<HttpTransfer>& transfer);
    // One non-blocking step of every transfer, then its events. A call from inside
    // one of those events does nothing (the outer poll goes on).
    void poll();
    // Started and neither finished nor cancelled.
    size_t inFlight() const;

    // Call-log lines and log lines hide credentials by structure (see
    // Redactor): named query parameters and JSON fields lose their values.
    // A value registered here is hidden wherever it stands, also URL- or
    // JSON-escaped; one too short to hide safely is refused with a log line.
    void addSecret(const std::string& s);
    // A query parameter or JSON field name whose values are hidden.
    void addSecretName(const std::string& name);
    // Caps every transfer's time limit, for transfers started afterwards (0:
    // each keeps its own). Lets a test see a time-out without waiting for it.
    void setTimeLimitCap(long ms);
    // A transfer that moves under 1 byte a second for this long is aborted.
    // Applies to transfers started afterwards.
    void setLowSpeedTime(long seconds);
    // A PEM file of certificates trusted for https in place of the system's
    // own, for transfers started afterwards; empty: the system's (the default).
    // Lets a test talk https to a server with a certificate made on the spot.
    void setCaFile(const std::string& path);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace rt
