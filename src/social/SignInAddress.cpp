/*
 * Breaks a web address into scheme, host and port, and judges from these parts whether it may be
 * opened or ends the sign-in. webOriginOf does the parsing and gives none for a form it does not
 * accept, which both acceptsSignInAddress and isSafeWebAddress turn into a refusal. The tests work
 * on the text alone: no name is looked up and no state is kept.
 */
#include "social/SignInAddress.h"

namespace hc {
namespace {

bool contains(const std::string& s, const char* piece) {
    return s.find(piece) != std::string::npos;
}

// Changes ASCII letters only and ignores the locale; other bytes pass through and then fail the
// host's character test.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

}  // namespace

std::optional<WebOrigin> webOriginOf(const std::string& address) {
    size_t sep = address.find("://");
    if (sep == std::string::npos) return std::nullopt;
    WebOrigin o;
    for (size_t i = 0; i < sep; ++i) o.scheme += lower(address[i]);
    if (o.scheme == "https")
        o.port = 443;
    else if (o.scheme == "http")
        o.port = 80;
    else
        return std::nullopt;

    size_t from = sep + 3;
    size_t end = address.find_first_of("/?#", from);
    std::string authority = address.substr(from, end == std::string::npos ? std::string::npos : end - from);
    // "good.example@evil.example" and "evil.example\@good.example" name two
    // hosts to two readers; an address of the redirect page has neither.
    if (authority.empty() || authority.find_first_of("@\\ \t\r\n") != std::string::npos) return std::nullopt;

    std::string hostPart = authority, portPart;
    bool hasPort = false;
    // A bracketed host has colons of its own, so the port is looked for after the bracket:
    // [::1]:8080 gives host [::1], brackets included, and port 8080.
    if (authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string::npos) return std::nullopt;
        hostPart = authority.substr(0, close + 1);
        std::string rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') return std::nullopt;
            hasPort = true;
            portPart = rest.substr(1);
        }
        for (char& c : hostPart) {
            c = lower(c);
            bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == ':' || c == '.' || c == '[' || c == ']';
            if (!ok) return std::nullopt;
        }
    } else {
        // The split is at the first colon. With a.example:1:2 the port part is "1:2", which the
        // digit test below refuses.
        size_t colon = authority.find(':');
        if (colon != std::string::npos) {
            hasPort = true;
            hostPart = authority.substr(0, colon);
            portPart = authority.substr(colon + 1);
        }
        if (hostPart.empty()) return std::nullopt;
        for (char& c : hostPart) {
            c = lower(c);
            if (!isHostChar(c)) return std::nullopt;
        }
    }
    if (hasPort && !portPart.empty()) {
        // Five digits at most keep the sum at 99999 or below, so it cannot overflow before the
        // range test.
        if (portPart.size() > 5) return std::nullopt;
        int port = 0;
        for (char c : portPart) {
            if (c < '0' || c > '9') return std::nullopt;
            port = port * 10 + (c - '0');
        }
        if (port == 0 || port > 65535) return std::nullopt;
        o.port = port;
    }
    o.host = hostPart;
    return o;
}

bool isHandlerAddress(const std::string& address) {
    if (contains(address, "/__/auth/handler?code=")) return true;
    if (contains(address, "/__/auth/handler?state=")) return true;
    return contains(address, "/__/auth/handler#state=") && !contains(address, "error");
}

bool acceptsSignInAddress(const std::string& address, const std::string& redirectUrl) {
    if (!isHandlerAddress(address)) return false;
    auto origin = webOriginOf(address);
    auto expected = webOriginOf(redirectUrl);
    // Both origins must have been read, as two empty optionals would compare equal. Scheme, host
    // and port all count: the same host on http instead of https is refused.
    return origin && expected && *origin == *expected;
}

bool isSafeWebAddress(const std::string& address) {
    // One plain address: printable ASCII without blanks. A line break would
    // read as a second line wherever the address is passed on or logged.
    for (unsigned char c : address)
        if (c <= 0x20 || c >= 0x7F) return false;
    auto o = webOriginOf(address);
    if (!o) return false;
    if (o->scheme == "https") return true;
    return o->host == "127.0.0.1" || o->host == "localhost" || o->host == "[::1]";
}

}  // namespace hc
