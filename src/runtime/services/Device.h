#pragma once
// Small device services: vibration and the system browser.
#include <string>

namespace rt {

class VibratorDevice {
public:
    virtual ~VibratorDevice() = default;
    virtual bool canVibrate() = 0;
    virtual void pulse(int milliseconds) = 0;
};

class Browser {
public:
    virtual ~Browser() = default;
    // Opens the address in a new window of the system browser.
    virtual void open(const std::string& url) = 0;
};

}  // namespace rt
