#pragma once
// Which addresses of the sign-in's web view end the sign-in, and which web
// addresses the sign-in will open at all.
#include <optional>
#include <string>

namespace hc {

struct WebOrigin {
    std::string scheme;  // "http" or "https"
    std::string host;    // lower case
    int port = 0;        // the scheme's own when the address names none
    bool operator==(const WebOrigin&) const = default;
};

// The origin of an http(s) address; none for any other scheme, an address with
// user information ("a@b"), a backslash or a blank before its path, or a host
// of other characters than letters, digits, '.' and '-' (or a bracketed IPv6).
std::optional<WebOrigin> webOriginOf(const std::string& address);

// The handler page's three forms, each a case-sensitive search anywhere in
// the address: "/__/auth/handler?code=", "/__/auth/handler?state=", or
// "/__/auth/handler#state=" without "error" anywhere.
bool isHandlerAddress(const std::string& address);

// The handler forms, and only on the origin of the redirect page: no other
// site can hand the game a sign-in.
bool acceptsSignInAddress(const std::string& address, const std::string& redirectUrl);

// An address the sign-in may open: one absolute address of printable ASCII
// with no blank, on https, or on http to this machine only (a local service).
bool isSafeWebAddress(const std::string& address);

}  // namespace hc
