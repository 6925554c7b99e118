#pragma once
// The game's configuration: every outside address, id and key, read once at
// start-up from a JSON file (assets/settings.json unless the command line names another).
#include <stdexcept>
#include <string>

namespace hc {

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AppSettings {
    std::string vkAppId;                        // digits
    std::string FIREBASE_API_KEY;               // letters, digits, '-' and '_' only
    std::string FIREBASE_CREATE_AUTH_URL;       // bare https endpoint; the game appends "?key="
    std::string FIREBASE_VERIFY_ASSERTION_URL;  // bare https endpoint
    std::string FIREBASE_REDIRECT_URL;          // https
    std::string bannerID;
    std::string fullID;
    std::string videoID;
    std::string contentServerUrl;  // http(s) folder address ending in "/"
    std::string chatDigest;        // SHA-256 digests: 64 hexadecimal digits, lower case
    std::string stageOneDigest;
    std::string stageTwoDigest;
    std::string communityUrl;  // http(s)
    std::string communityShortUrl;
    std::string gamesCatalogUrl;
    long long idtt = 0;  // a VK user id

    // Throws SettingsError with one message naming the file and the field.
    static AppSettings load(const std::string& file);
};

}  // namespace hc
