// The process clock: wall-clock time since start in milliseconds (and microseconds, for the frame
// pacing and the loop's waits), a sleep on it, and the system time for seeding.
#pragma once

#include <cstdint>

// Milliseconds of wall-clock time since the process started (the C clock() of
// Linux counts CPU time, which is not what the game's timers mean). While a
// fake clock is set, returns its value instead.
int32_t processClockMs();

// The same clock in microseconds: processClockMs() is this divided by 1000.
int64_t processClockUs();

// Sleeps until processClockUs() has reached deadlineUs, without spinning: it may return a little
// later, as the scheduler wakes it, and returns at once for a deadline already passed. While a
// fake clock is set, moves it on to the deadline instead of sleeping.
void sleepUntilProcessClockUs(int64_t deadlineUs);

// The millisecond field (0..999) of the current system time; seeds the random generator.
int systemTimeMilliseconds();

// Test seam: while enabled, processClockMs() returns the given value (processClockUs() its
// first microsecond).
void setFakeClock(int32_t ms);
// Test seam: advances the fake clock by delta milliseconds (enables it at 0 if it was off).
void advanceFakeClock(int32_t delta);
// Test seam: advances the fake clock by delta microseconds (enables it at 0 if it was off).
void advanceFakeClockUs(int64_t delta);
// Test seam: returns to the real clock.
void clearFakeClock();
// Whether a fake clock is set: waits for an event then move it rather than sleep.
bool fakeClockSet();
