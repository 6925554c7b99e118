#pragma once
// Facts about the device that native extensions care about. The manufacturer is
// what the OS reports unless a test or the headless driver sets it.
#include <string>

namespace rt {

class DeviceInfo {
public:
    static std::string manufacturer();
    static void setManufacturer(std::string manufacturer);
    // Back to what the OS reports.
    static void resetManufacturer();
};

}  // namespace rt
