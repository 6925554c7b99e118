#include "shell/SharedStore.h"

#include "runtime/services/Device.h"
#include "runtime/sound/Audio.h"

namespace hc {

void writeText(rt::LocalStore& store, const std::string& key, const std::string& value) {
    store.set(key, rt::StoreValue::text(value));
    store.flush();
}

void writeNumber(rt::LocalStore& store, const std::string& key, long long value) {
    store.set(key, rt::StoreValue::number(value));
    store.flush();
}

long long readNumber(const rt::LocalStore& store, const std::string& key) {
    return rt::toWholeNumber(store.get(key));
}

bool readEquals(const rt::LocalStore& store, const std::string& key, const std::string& text) {
    return rt::looseEquals(store.get(key), text);
}

bool writeDefault(rt::LocalStore& store, const std::string& key, const std::string& value) {
    if (store.get(key)) return false;
    writeText(store, key, value);
    return true;
}

void SoundToggle::apply(rt::LocalStore& store, rt::Audio& audio) {
    if (readEquals(store, SharedKey::zvuk, "0")) {
        audio.setVolume(0);
        m_on->hide();
        m_off->show();
    } else if (readEquals(store, SharedKey::zvuk, "1")) {
        m_off->hide();
        m_on->show();
    }
}

void SoundToggle::mute(rt::LocalStore& store, rt::Audio& audio) {
    audio.setVolume(0);
    m_on->hide();
    m_off->show();
    writeText(store, SharedKey::zvuk, "0");
}

void SoundToggle::unmute(rt::LocalStore& store, rt::Audio& audio) {
    audio.setVolume(1);
    m_off->hide();
    m_on->show();
    writeText(store, SharedKey::zvuk, "1");
}

void SoundToggle::repair(rt::LocalStore& store) {
    auto v = store.get(SharedKey::zvuk);
    if (v && v->isText() && v->asText() == "null") writeText(store, SharedKey::zvuk, "1");
}

bool Vibrator::canVibrate() const { return m_device && m_device->canVibrate(); }

void Vibrator::pulse(int milliseconds) {
    if (m_device) m_device->pulse(milliseconds);
}

void Vibrator::pulseByRule(const rt::LocalStore& store) {
    if (readEquals(store, SharedKey::vibra, "1") && canVibrate()) pulse(150);
}

}  // namespace hc
