#include "shell/AppSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <nlohmann/json.hpp>

namespace hc {
namespace {

using Json = nlohmann::json;

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlnum(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
bool isWebAddress(const std::string& s) { return startsWith(s, "http://") || startsWith(s, "https://"); }

// Plain http to this machine only: the sign-in tests run the sign-in service
// on the loopback address, where nothing travels over a network. The host must
// end where it seems to, so "http://127.0.0.1.example/" and
// "http://localhost:1@example/" are not local: only digits of a port may follow.
bool isLoopbackHttp(const std::string& s) {
    for (const char* host : {"http://127.0.0.1", "http://localhost"}) {
        if (!startsWith(s, host)) continue;
        size_t at = std::string(host).size();
        if (at < s.size() && s[at] == ':')
            for (++at; at < s.size() && isDigit(s[at]); ++at) {
            }
        return at == s.size() || s[at] == '/';
    }
    return false;
}
bool isSecureAddress(const std::string& s) { return startsWith(s, "https://") || isLoopbackHttp(s); }

// A settings file is small; anything larger is not one (and /dev/zero never ends).
constexpr size_t kMaxFileBytes = 1 << 20;

// Reads the whole file, or says in a few words why not. Only a regular file:
// opening a pipe for reading would wait for a writer that may never come.
std::string readSettingsFile(const std::string& file, std::string& why) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot be read";
        return {};
    }
    std::string bytes;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "is not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) {
        why = "is larger than 1 MiB";
    } else {
        // One byte more than allowed tells a file that grew since fstat.
        bytes.resize(kMaxFileBytes + 1);
        size_t used = 0;
        while (used < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = "cannot be read";
                break;
            }
            if (n == 0) break;
            used += static_cast<size_t>(n);
        }
        bytes.resize(used);
        if (why.empty() && used > kMaxFileBytes) why = "is larger than 1 MiB";
    }
    ::close(fd);
    if (!why.empty()) bytes.clear();
    return bytes;
}

bool holdsControlCharacter(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// What a text field must look like; an empty result means it is fine. None of
// these messages repeats the value: the file holds a key.
enum class Form { Plain, Digits, ApiKey, SecureEndpoint, SecurePage, ContentFolder, WebPage, Digest };

std::string checkForm(Form form, const std::string& v) {
    // A line break in any value would end a log line or a call line early.
    if (holdsControlCharacter(v)) return "must not hold control characters";
    const bool isAddress = form == Form::SecureEndpoint || form == Form::SecurePage || form == Form::ContentFolder ||
                           form == Form::WebPage;
    if (isAddress && v.find(' ') != std::string::npos) return "must not hold blanks";
    switch (form) {
        case Form::Plain:
            return "";
        case Form::Digits:
            for (char c : v)
                if (!isDigit(c)) return "must hold digits only";
            return "";
        case Form::ApiKey:
            // It goes unescaped into the query of both endpoints.
            for (char c : v)
                if (!isAlnum(c) && c != '-' && c != '_') return "must hold letters and digits only";
            return "";
        case Form::SecureEndpoint:
            // The key travels to it: never over plain HTTP, and the game adds the query itself.
            if (!isSecureAddress(v)) return "must be an https:// address";
            if (v.find_first_of("?#") != std::string::npos) return "must be the bare endpoint, without '?' or '#'";
            return "";
        case Form::SecurePage:
            return isSecureAddress(v) ? "" : "must be an https:// address";
        case Form::ContentFolder:
            // Module file names are appended to it.
            if (!isWebAddress(v)) return "must be an http:// or https:// address";
            return v.back() == '/' ? "" : "must end with '/'";
        case Form::WebPage:
            return isWebAddress(v) ? "" : "must be an http:// or https:// address";
        case Form::Digest:
            if (v.size() != 64) return "must be 64 hexadecimal digits";
            for (char c : v)
                if (!isHex(c)) return "must be 64 hexadecimal digits";
            return "";
    }
    return "";
}

struct TextField {
    const char* name;
    std::string AppSettings::*member;
    Form form;
};

const TextField kTextFields[] = {
    {"vkAppId", &AppSettings::vkAppId, Form::Digits},
    {"FIREBASE_API_KEY", &AppSettings::FIREBASE_API_KEY, Form::ApiKey},
    {"FIREBASE_CREATE_AUTH_URL", &AppSettings::FIREBASE_CREATE_AUTH_URL, Form::SecureEndpoint},
    {"FIREBASE_VERIFY_ASSERTION_URL", &AppSettings::FIREBASE_VERIFY_ASSERTION_URL, Form::SecureEndpoint},
    {"FIREBASE_REDIRECT_URL", &AppSettings::FIREBASE_REDIRECT_URL, Form::SecurePage},
    {"bannerID", &AppSettings::bannerID, Form::Plain},
    {"fullID", &AppSettings::fullID, Form::Plain},
    {"videoID", &AppSettings::videoID, Form::Plain},
    {"contentServerUrl", &AppSettings::contentServerUrl, Form::ContentFolder},
    {"chatDigest", &AppSettings::chatDigest, Form::Digest},
    {"stageOneDigest", &AppSettings::stageOneDigest, Form::Digest},
    {"stageTwoDigest", &AppSettings::stageTwoDigest, Form::Digest},
    {"communityUrl", &AppSettings::communityUrl, Form::WebPage},
    {"communityShortUrl", &AppSettings::communityShortUrl, Form::WebPage},
    {"gamesCatalogUrl", &AppSettings::gamesCatalogUrl, Form::WebPage},
};

}  // namespace

AppSettings AppSettings::load(const std::string& file) {
    const std::string where = "settings file '" + file + "'";
    auto fail = [&](const std::string& field, const std::string& what) -> SettingsError {
        return SettingsError(where + ": field '" + field + "' " + what);
    };

    std::string why;
    const std::string text = readSettingsFile(file, why);
    if (!why.empty()) throw SettingsError(where + " " + why);

    // The field being read, so a number out of range is told like any other bad field.
    std::string currentField;
    auto noteField = [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (depth == 1 && event == Json::parse_event_t::key) currentField = parsed.get<std::string>();
        return true;
    };
    Json root;
    try {
        root = Json::parse(text, noteField);
    } catch (const Json::parse_error& e) {
        throw SettingsError(where + " is not valid JSON: " + e.what());
    } catch (const Json::out_of_range&) {
        if (currentField.empty()) throw SettingsError(where + " holds a number out of range");
        throw fail(currentField, "is a number out of range");
    }
    if (!root.is_object()) throw SettingsError(where + " must hold a JSON object");

    AppSettings s;
    for (const TextField& f : kTextFields) {
        auto it = root.find(f.name);
        if (it == root.end()) throw fail(f.name, "is missing");
        if (!it->is_string()) throw fail(f.name, "must be a text");
        std::string value = it->get<std::string>();
        if (value.empty()) throw fail(f.name, "is empty");
        std::string problem = checkForm(f.form, value);
        if (!problem.empty()) throw fail(f.name, problem);
        if (f.form == Form::Digest) {
            // One spelling, so a digest compares as plain text.
            for (char& c : value)
                if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
        }
        s.*f.member = std::move(value);
    }

    auto idtt = root.find("idtt");
    if (idtt == root.end()) throw fail("idtt", "is missing");
    if (idtt->is_number_unsigned()) {
        if (idtt->get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            throw fail("idtt", "is too large");
        s.idtt = idtt->get<long long>();
    } else if (idtt->is_number_integer()) {
        s.idtt = idtt->get<long long>();
    } else {
        throw fail("idtt", "must be a whole number");
    }
    if (s.idtt <= 0) throw fail("idtt", "must be a positive whole number");
    return s;
}

}  // namespace hc
