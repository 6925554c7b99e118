#pragma once
// What the whole run shares across screens: the shared store handle, the menu
// music with its flag and start timer, the vibration, and the settings the
// menu copies on every entry. One instance, owned by the controller and handed
// to the parts that use it.
#include <memory>
#include <optional>
#include <string>

#include "runtime/sound/Sound.h"
#include "runtime/store/LocalStore.h"
#include "runtime/time/Timer.h"
#include "shell/SharedStore.h"

namespace hc {

struct RunState {
    std::shared_ptr<rt::LocalStore> m7o77;  // SharedStore, opened again by every menu entry
    int lan = 1;                             // 1 while the menu music plays or is about to start
    std::optional<rt::Sound> my_sound3;      // the menu music
    rt::SoundChannel channel3;               // none until the music first starts
    std::shared_ptr<rt::Timer> fl_TimerInstancennn;  // the menu's start timer
    Vibrator vibration;
    std::string FIREBASE_API_KEY, FIREBASE_CREATE_AUTH_URL, FIREBASE_VERIFY_ASSERTION_URL, FIREBASE_REDIRECT_URL;
    std::string bannerID, fullID, videoID;
    long long idtt = 0;

    // The shared store; the menu opens it before any other screen runs.
    rt::LocalStore& sharedStore() const { return *m7o77; }
};

}  // namespace hc
