#include "platform/precise_wait.h"

#include <cerrno>
#include <ctime>

#include <sched.h>

namespace {

// How long before the deadline the sleep ends; Linux wakes a sleeper some tens of microseconds
// late, and more on a loaded machine.
constexpr int64_t kYieldMarginUs = 200;
constexpr int64_t kMicrosecondsPerSecond = 1000000;
constexpr long kNanosecondsPerMicrosecond = 1000;

timespec timespecOf(int64_t us) {
    timespec t{};
    t.tv_sec = static_cast<time_t>(us / kMicrosecondsPerSecond);
    t.tv_nsec = static_cast<long>(us % kMicrosecondsPerSecond) * kNanosecondsPerMicrosecond;
    return t;
}

} // namespace

int64_t monotonicMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * kMicrosecondsPerSecond +
           now.tv_nsec / kNanosecondsPerMicrosecond;
}

void waitUntilMicroseconds(int64_t deadlineUs) {
    int64_t wakeUs = deadlineUs - kYieldMarginUs;
    if (wakeUs > monotonicMicroseconds()) {
        timespec wake = timespecOf(wakeUs);
        // An absolute wake-up time: a signal that interrupts the sleep resumes it unchanged.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
        }
    }
    while (monotonicMicroseconds() < deadlineUs) {
        sched_yield();
    }
}
