// Spaces presented frames one refresh period apart where the buffer swap does not wait for the
// display: a plain record fed with clock readings, so every decision can be replayed exactly.
#pragma once

#include <cstdint>

// Refresh rate assumed when the display does not report one.
constexpr int kDefaultRefreshHz = 60;
// Consecutive swaps that return well inside a period before the swap is taken not to pace.
constexpr int kFastSwapsBeforePacing = 8;

// Pacing of one window's presents; times are microseconds of one monotonic clock.
struct FramePacer {
    int64_t periodUs = 0;      // one refresh period of the display that shows the window
    bool vsyncGranted = false; // the swap accepted to wait for vertical sync
    bool pacing = false;       // frames are spaced here rather than by the swap
    int fastSwaps = 0;        // while watching: swaps that came back early, less those that did not
    int64_t lastSwapUs = -1;  // while watching: when the previous swap returned (-1: none yet)
    int64_t frameStartUs = 0; // while pacing: when the frame now ending was let go
};

// The refresh period of a rate in Hz; rates the display does not know (0 or less) count as 60.
int64_t refreshPeriodUs(int refreshHz);

// Starts over for a newly opened window. A refused vertical sync paces from the first frame; a
// granted one is watched, because many drivers accept it and still return from every swap at once.
void startFramePacing(FramePacer& pacer, int refreshHz, bool vsyncGranted, int64_t nowUs);

// The window's display may change its rate, or the window may move to another display. A new
// period takes effect at once; a granted vertical sync is watched afresh on the new display.
void changeFramePacingRefresh(FramePacer& pacer, int refreshHz);

// Called right after a buffer swap returns at nowUs: the time the next frame must wait for (nowUs
// when it may start at once). Frames are let go one period apart; a frame that ran late starts
// the cadence again from when it ended, so a stall never brings a burst of catch-up frames.
int64_t frameWaitDeadline(FramePacer& pacer, int64_t nowUs);
