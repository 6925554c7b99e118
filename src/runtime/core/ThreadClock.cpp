/*
 * Reads the POSIX per-thread CPU clock as fractional milliseconds, nanoseconds included.
 */
#include "runtime/core/ThreadClock.h"

#include <time.h>

namespace rt {

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

}  // namespace rt
