/*
 * Gives the time since the process started and sleeps until a moment on that same scale. A fake
 * clock can replace it: reads then return fakeClockUs, and sleeping moves that value forward
 * instead of waiting. The wall-clock milliseconds ignore the fake clock.
 */
#include "platform/clock.h"

#include <cerrno>
#include <chrono>
#include <ctime>

namespace {

constexpr int64_t kMicrosecondsPerMillisecond = 1000;
constexpr int64_t kMicrosecondsPerSecond = 1000000;
constexpr long kNanosecondsPerMicrosecond = 1000;

int64_t monotonicUs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * kMicrosecondsPerSecond +
           now.tv_nsec / kNanosecondsPerMicrosecond;
}

const int64_t processStartUs = monotonicUs();
bool fakeClockOn = false;
int64_t fakeClockUs = 0;

} // namespace

int64_t processClockUs() {
    return fakeClockOn ? fakeClockUs : monotonicUs() - processStartUs;
}

int32_t processClockMs() {
    return static_cast<int32_t>(processClockUs() / kMicrosecondsPerMillisecond);
}

void sleepUntilProcessClockUs(int64_t deadlineUs) {
    if (fakeClockOn) {
        // A deadline already passed leaves the fake clock alone, so sleeping never turns it back.
        if (deadlineUs > fakeClockUs) {
            fakeClockUs = deadlineUs;
        }
        return;
    }
    // Deadlines count from process start, while clock_nanosleep needs the monotonic clock's own
    // scale.
    const int64_t wakeUs = processStartUs + deadlineUs;
    timespec wake{};
    wake.tv_sec = static_cast<time_t>(wakeUs / kMicrosecondsPerSecond);
    // The remainder keeps tv_nsec below one second: a wakeUs of 2500000 becomes 2 s and 500000000
    // ns.
    wake.tv_nsec = static_cast<long>(wakeUs % kMicrosecondsPerSecond) * kNanosecondsPerMicrosecond;
    // An absolute wake-up time: a signal that interrupts the sleep resumes it unchanged.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
    }
}

int systemTimeMilliseconds() {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000);
}

void setFakeClock(int32_t ms) {
    fakeClockOn = true;
    fakeClockUs = static_cast<int64_t>(ms) * kMicrosecondsPerMillisecond;
}

void advanceFakeClock(int32_t delta) {
    advanceFakeClockUs(static_cast<int64_t>(delta) * kMicrosecondsPerMillisecond);
}

void advanceFakeClockUs(int64_t delta) {
    // Without a fake clock the advance starts from 0, not from the real time elapsed.
    if (!fakeClockOn) {
        setFakeClock(0);
    }
    fakeClockUs += delta;
}

void clearFakeClock() {
    fakeClockOn = false;
}

bool fakeClockSet() {
    return fakeClockOn;
}
