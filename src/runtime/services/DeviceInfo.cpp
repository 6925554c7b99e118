/*
 * Answers the manufacturer from an override if one is set, otherwise from a system value that is
 * read at most once and kept. The two live in separate statics, so a reset uncovers the system
 * value without touching it.
 */
#include "runtime/services/DeviceInfo.h"

#include <sys/utsname.h>

#include <fstream>
#include <optional>

namespace rt {
namespace {

std::string trimmed(const std::string& s) {
    const char* blanks = " \t\r\n";
    auto first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    auto last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

std::string fromSystem() {
    // The firmware's vendor name where the kernel exposes it; bounded read, as
    // the file is outside our control.
    std::ifstream in("/sys/devices/virtual/dmi/id/sys_vendor");
    if (in) {
        std::string line;
        line.resize(256);
        in.read(line.data(), static_cast<std::streamsize>(line.size()));
        // Cut to the bytes really read: a file shorter than 256 leaves the stream failed, yet
        // gcount() still tells its length.
        line.resize(static_cast<size_t>(in.gcount()));
        std::string vendor = trimmed(line);
        if (!vendor.empty()) return vendor;
    }
    utsname info{};
    if (uname(&info) == 0) return trimmed(info.sysname);
    return {};
}

std::optional<std::string>& overridden() {
    static std::optional<std::string> value;
    return value;
}

}  // namespace

std::string DeviceInfo::manufacturer() {
    // An override set to an empty text still wins: what counts is that one is set.
    if (overridden()) return *overridden();
    static const std::string system = fromSystem();
    return system;
}

void DeviceInfo::setManufacturer(std::string manufacturer) { overridden() = std::move(manufacturer); }

void DeviceInfo::resetManufacturer() { overridden().reset(); }

}  // namespace rt
