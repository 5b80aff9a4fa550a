// The CPU time of the benchmark's own process, for figures of CPU per frame.
#pragma once

#include <time.h>

// CPU seconds this process has used so far over all its threads, ended ones included (the
// software renderer's threads count too).
inline double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
