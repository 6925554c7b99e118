// The driver's stand-in for a full disk: while it is on, every write that
// would grow a file fails, as writes to a disk with no room left do.
#include <signal.h>
#include <sys/resource.h>

#include "Driver.h"

namespace hcdriver {
namespace {

RegisterCommand diskFull("disk-full", [](Driver&, const Args& a) {
    const std::string& w = a.at(0);
    if (w != "yes" && w != "no") throw DriverError("expected yes or no, got '" + w + "'");
    // A write past the limit fails with an error instead of ending the process.
    signal(SIGXFSZ, SIG_IGN);
    static rlimit before{};
    static bool full = false;
    if (w == "yes" && !full) {
        if (getrlimit(RLIMIT_FSIZE, &before) != 0) throw DriverError("the file size limit cannot be read");
        rlimit limit = before;
        limit.rlim_cur = 1;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) throw DriverError("the file size limit cannot be set");
        full = true;
    } else if (w == "no" && full) {
        if (setrlimit(RLIMIT_FSIZE, &before) != 0) throw DriverError("the file size limit cannot be set");
        full = false;
    }
});

}  // namespace
}  // namespace hcdriver
