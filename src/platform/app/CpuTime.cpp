/*
 * Converts the two POSIX CPU clocks to milliseconds, so 2 s and 500000 ns give 2000.5; a failed
 * read gives 0.
 */
#include "platform/app/CpuTime.h"

#include <ctime>

namespace fo {
namespace {

double Milliseconds(clockid_t clock) {
    timespec t{};
    if (clock_gettime(clock, &t) != 0) {
        return 0.0;
    }
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

CpuTimes ReadCpuTimes() {
    return {Milliseconds(CLOCK_PROCESS_CPUTIME_ID), Milliseconds(CLOCK_THREAD_CPUTIME_ID)};
}

}  // namespace fo
