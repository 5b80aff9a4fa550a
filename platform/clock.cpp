#include "platform/clock.h"

#include <chrono>

namespace {

const auto processStart = std::chrono::steady_clock::now();
bool fakeClockOn = false;
int32_t fakeClockValue = 0;

} // namespace

int32_t processClockMs() {
    if (fakeClockOn) {
        return fakeClockValue;
    }
    auto elapsed = std::chrono::steady_clock::now() - processStart;
    return static_cast<int32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

int systemTimeMilliseconds() {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000);
}

void setFakeClock(int32_t ms) {
    fakeClockOn = true;
    fakeClockValue = ms;
}

void advanceFakeClock(int32_t delta) {
    if (!fakeClockOn) {
        setFakeClock(0);
    }
    fakeClockValue += delta;
}

void clearFakeClock() {
    fakeClockOn = false;
}
