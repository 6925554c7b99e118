/*
 * Plain constants that VK::login turns into one JSON text for the extension, so
 * login(Scope::FRIENDS, Scope::PHOTOS) sends ["friends","photos"]; the bridge checks only that
 * each value is a text, so a misspelt name goes out unnoticed.
 */
#pragma once
// VK permission names, passed to VK::login; ALL lists them in VK's own order.
#include <array>

namespace hc {

// Inside hc the bare name means this struct; rt::Scope has to be written in full.
struct Scope {
    static constexpr const char* NOTIFY = "notify";
    static constexpr const char* FRIENDS = "friends";
    static constexpr const char* PHOTOS = "photos";
    static constexpr const char* AUDIO = "audio";
    static constexpr const char* VIDEO = "video";
    static constexpr const char* DOCS = "docs";
    static constexpr const char* NOTES = "notes";
    static constexpr const char* PAGES = "pages";
    static constexpr const char* STATUS = "status";
    static constexpr const char* OFFERS = "offers";
    static constexpr const char* QUESTIONS = "questions";
    static constexpr const char* WALL = "wall";
    static constexpr const char* GROUPS = "groups";
    static constexpr const char* MESSAGES = "messages";
    static constexpr const char* NOTIFICATIONS = "notifications";
    static constexpr const char* STATS = "stats";
    static constexpr const char* ADS = "ads";
    static constexpr const char* OFFLINE = "offline";
    static constexpr const char* NOHTTPS = "nohttps";
    static constexpr const char* EMAIL = "email";

    // Keep the size equal to the number of names: a larger one leaves null pointers at the end.
    // Passed whole to VK::login the array counts as a single non-text value and throws, so copy it
    // into a vector of strings first.
    static constexpr std::array<const char*, 20> ALL = {
        NOTIFY, FRIENDS, PHOTOS,   AUDIO,         VIDEO, DOCS, NOTES,   PAGES,   STATUS, OFFERS,
        QUESTIONS, WALL, GROUPS, MESSAGES, NOTIFICATIONS, STATS, ADS, OFFLINE, NOHTTPS, EMAIL};
};

}  // namespace hc
