#pragma once
// The shared store "/localhost": its keys, the loose reads every reader uses,
// writes that flush at once, the sound toggle pairs and the vibration pulse rule.
#include <memory>
#include <string>

#include "runtime/scene/Node.h"
#include "runtime/store/LocalStore.h"

namespace rt {
class Audio;
class VibratorDevice;
}  // namespace rt

namespace hc {

namespace SharedKey {
inline constexpr const char* nal = "nal";
inline constexpr const char* stage = "stage";
inline constexpr const char* stage1 = "stage1";
inline constexpr const char* stage2 = "stage2";
inline constexpr const char* chatv = "chatv";
inline constexpr const char* score = "score";
inline constexpr const char* fac = "fac";
inline constexpr const char* vk = "vk";
inline constexpr const char* name = "name";
inline constexpr const char* ph = "ph";
inline constexpr const char* fid = "fid";
inline constexpr const char* zvuk = "zvuk";
inline constexpr const char* vibra = "vibra";
inline constexpr const char* vb = "vb";
inline constexpr const char* ex = "ex";
}  // namespace SharedKey

inline constexpr const char* SharedStoreName = "/localhost";
inline constexpr const char* SharedStorePath = "/";

// StageState values as stored.
namespace StageState {
inline constexpr const char* Locked = "0";
inline constexpr const char* Downloaded = "1";
inline constexpr const char* Unlocked = "2";
}  // namespace StageState

// Every write in the game is followed by a flush whose result nobody looks at.
void writeText(rt::LocalStore& store, const std::string& key, const std::string& value);
void writeNumber(rt::LocalStore& store, const std::string& key, long long value);
long long readNumber(const rt::LocalStore& store, const std::string& key);
bool readEquals(const rt::LocalStore& store, const std::string& key, const std::string& text);
// Writes the default only when the key holds nothing; true when it wrote.
bool writeDefault(rt::LocalStore& store, const std::string& key, const std::string& value);

// A pair of sound icons bound to `zvuk` and the global volume.
class SoundToggle {
public:
    SoundToggle(rt::Node& onIcon, rt::Node& offIcon) : m_on(&onIcon), m_off(&offIcon) {}
    void apply(rt::LocalStore& store, rt::Audio& audio);
    void mute(rt::LocalStore& store, rt::Audio& audio);
    void unmute(rt::LocalStore& store, rt::Audio& audio);
    // The menu alone mends a stored text "null" before it applies the setting.
    static void repair(rt::LocalStore& store);

private:
    rt::Node* m_on;
    rt::Node* m_off;
};

// The device's vibration as the game uses it: one pulse rule for every caller.
class Vibrator {
public:
    explicit Vibrator(rt::VibratorDevice* device = nullptr) : m_device(device) {}
    bool canVibrate() const;
    void pulse(int milliseconds);
    // 150 ms, only when `vibra` is "1" and the device can vibrate; the setting
    // is read at each pulse so a change on the menu counts at once.
    void pulseByRule(const rt::LocalStore& store);

private:
    rt::VibratorDevice* m_device;
};

}  // namespace hc
