// The process clock: wall-clock milliseconds since start, and the system time for seeding.
#pragma once

#include <cstdint>

// Milliseconds of wall-clock time since the process started (the C clock() of
// Linux counts CPU time, which is not what the game's timers mean). While a
// fake clock is set, returns its value instead.
int32_t processClockMs();

// The millisecond field (0..999) of the current system time; seeds the random generator.
int systemTimeMilliseconds();

// Test seam: while enabled, processClockMs() returns the given value.
void setFakeClock(int32_t ms);
// Test seam: advances the fake clock by delta milliseconds (enables it at 0 if it was off).
void advanceFakeClock(int32_t delta);
// Test seam: returns to the real clock.
void clearFakeClock();
