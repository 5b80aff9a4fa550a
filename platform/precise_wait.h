// A monotonic clock in microseconds and a wait that ends on time without spinning through it.
#pragma once

#include <cstdint>

// Microseconds of the system's monotonic clock (its origin means nothing; only differences do).
int64_t monotonicMicroseconds();

// Returns once monotonicMicroseconds() has reached deadlineUs: sleeps through all but the last
// fraction of a millisecond, which the scheduler's wake-up may overshoot, then yields the
// processor until the deadline. Returns at once for a deadline already passed.
void waitUntilMicroseconds(int64_t deadlineUs);
