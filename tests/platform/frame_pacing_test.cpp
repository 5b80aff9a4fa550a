// Pacing decisions replayed on a simulated clock: swaps that wait for the display, swaps that do
// not, refreshes that change and frames that stall.
#include "platform/frame_pacing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// One period at 60 Hz and at 144 Hz, in whole microseconds.
constexpr int64_t k60HzUs = 16666;
constexpr int64_t k144HzUs = 6944;

// A display and a driver as the pacer meets them: every frame takes workUs to draw, then the swap
// either returns at once or, with vertical sync, at the next refresh of the display.
struct SimulatedDisplay {
    int64_t nowUs = 1000000;
    int64_t refreshUs = k60HzUs; // the real refresh period, whatever the pacer was told
    bool swapWaits = false;      // the swap blocks until the next refresh
    int64_t workUs = 2000;

    // Runs one frame and its pacing; returns when the frame was let go (its start time).
    int64_t frame(FramePacer& pacer) {
        int64_t start = nowUs;
        nowUs += workUs;
        if (swapWaits) {
            nowUs = (nowUs / refreshUs + 1) * refreshUs;
        }
        int64_t deadline = frameWaitDeadline(pacer, nowUs);
        EXPECT_GE(deadline, nowUs) << "a deadline in the past";
        nowUs = deadline;
        return start;
    }

    // Runs count frames and returns their start times.
    std::vector<int64_t> frames(FramePacer& pacer, int count) {
        std::vector<int64_t> starts;
        for (int i = 0; i < count; ++i) {
            starts.push_back(frame(pacer));
        }
        return starts;
    }
};

// Gaps between consecutive start times.
std::vector<int64_t> gapsOf(const std::vector<int64_t>& starts) {
    std::vector<int64_t> gaps;
    for (size_t i = 1; i < starts.size(); ++i) {
        gaps.push_back(starts[i] - starts[i - 1]);
    }
    return gaps;
}

} // namespace

TEST(FramePacing, RefreshPeriodsInMicroseconds) {
    EXPECT_EQ(refreshPeriodUs(60), k60HzUs);
    EXPECT_EQ(refreshPeriodUs(144), k144HzUs);
    EXPECT_EQ(refreshPeriodUs(50), 20000);
    // A display that does not say counts as 60 Hz.
    EXPECT_EQ(refreshPeriodUs(0), k60HzUs);
    EXPECT_EQ(refreshPeriodUs(-3), k60HzUs);
}

TEST(FramePacing, RefusedVsyncSpacesFramesOnePeriodApartFromTheFirst) {
    SimulatedDisplay display;
    FramePacer pacer;
    startFramePacing(pacer, 60, false, display.nowUs);
    EXPECT_TRUE(pacer.pacing);
    std::vector<int64_t> starts = display.frames(pacer, 121);
    for (int64_t gap : gapsOf(starts)) {
        EXPECT_EQ(gap, k60HzUs);
    }
    // 120 periods after the first frame, to the microsecond: waits do not drift.
    EXPECT_EQ(starts.back() - starts.front(), 120 * k60HzUs);
}

TEST(FramePacing, SwapsThatWaitForTheDisplayAreLeftAlone) {
    SimulatedDisplay display;
    display.swapWaits = true;
    FramePacer pacer;
    startFramePacing(pacer, 60, true, display.nowUs);
    for (int i = 0; i < 300; ++i) {
        display.nowUs += display.workUs;
        display.nowUs = (display.nowUs / display.refreshUs + 1) * display.refreshUs;
        // Never a wait on top of the swap's own.
        EXPECT_EQ(frameWaitDeadline(pacer, display.nowUs), display.nowUs) << "frame " << i;
    }
    EXPECT_FALSE(pacer.pacing);
}

TEST(FramePacing, GrantedVsyncThatDoesNotWaitIsPacedAfterAFewFrames) {
    SimulatedDisplay display;
    FramePacer pacer;
    startFramePacing(pacer, 60, true, display.nowUs);
    std::vector<int64_t> gaps = gapsOf(display.frames(pacer, 40));
    ASSERT_TRUE(pacer.pacing);
    // The first frames run free while the swaps are watched...
    for (int i = 0; i < kFastSwapsBeforePacing - 1; ++i) {
        EXPECT_EQ(gaps[i], display.workUs) << "gap " << i;
    }
    // ...then every frame waits out the rest of its period.
    for (size_t i = kFastSwapsBeforePacing; i < gaps.size(); ++i) {
        EXPECT_EQ(gaps[i], k60HzUs) << "gap " << i;
    }
}

TEST(FramePacing, AFewFastSwapsAmongWaitingOnesDoNotStartPacing) {
    // Drivers queue two or three frames before the swap starts to wait, and the same happens
    // again whenever the window is resized or shown anew.
    SimulatedDisplay display;
    FramePacer pacer;
    startFramePacing(pacer, 60, true, display.nowUs);
    for (int round = 0; round < 20; ++round) {
        display.swapWaits = false;
        display.frames(pacer, 3);
        display.swapWaits = true;
        display.frames(pacer, 30);
    }
    EXPECT_FALSE(pacer.pacing);
}

TEST(FramePacing, SwapsThatDoNotWaitArePacedEvenAmongFramesThatRunLong) {
    // Frames that take two thirds of a period, and every fifth one longer than a period: a swap
    // that waited would have come a period apart every time.
    SimulatedDisplay display;
    FramePacer pacer;
    startFramePacing(pacer, 60, true, display.nowUs);
    for (int frame = 0; frame < 60 && !pacer.pacing; ++frame) {
        display.workUs = frame % 5 == 4 ? 20000 : 11000;
        display.frame(pacer);
    }
    EXPECT_TRUE(pacer.pacing);
}

TEST(FramePacing, FramesSlowerThanAPeriodNeverWait) {
    SimulatedDisplay display;
    display.workUs = 25000;
    FramePacer pacer;
    startFramePacing(pacer, 60, false, display.nowUs);
    for (int64_t gap : gapsOf(display.frames(pacer, 30))) {
        EXPECT_EQ(gap, 25000);
    }
}

TEST(FramePacing, ALongStallBringsNoBurstOfCatchUpFrames) {
    SimulatedDisplay display;
    FramePacer pacer;
    startFramePacing(pacer, 60, false, display.nowUs);
    display.frames(pacer, 10);
    // One frame takes half a second (the window was dragged, the machine swapped).
    display.workUs = 500000;
    int64_t stalled = display.frame(pacer);
    display.workUs = 2000;
    std::vector<int64_t> starts = display.frames(pacer, 6);
    // The next frame starts when the stalled one ends; every one after it a full period later.
    EXPECT_EQ(starts[0], stalled + 500000);
    for (int64_t gap : gapsOf(starts)) {
        EXPECT_EQ(gap, k60HzUs);
    }
}

TEST(FramePacing, AChangedRefreshRateTakesEffectAtOnce) {
    SimulatedDisplay display;
    FramePacer pacer;
    startFramePacing(pacer, 60, false, display.nowUs);
    display.frames(pacer, 5);
    changeFramePacingRefresh(pacer, 144);
    for (int64_t gap : gapsOf(display.frames(pacer, 10))) {
        EXPECT_EQ(gap, k144HzUs);
    }
    EXPECT_TRUE(pacer.pacing);
}

TEST(FramePacing, GrantedVsyncIsWatchedAfreshOnANewDisplay) {
    // Paced on a display whose driver ignored vertical sync, the window moves to one that honours
    // it at 144 Hz: from there the swap paces and the pacer keeps out of its way.
    SimulatedDisplay display;
    FramePacer pacer;
    startFramePacing(pacer, 60, true, display.nowUs);
    display.frames(pacer, 20);
    ASSERT_TRUE(pacer.pacing);

    display.refreshUs = k144HzUs;
    display.swapWaits = true;
    changeFramePacingRefresh(pacer, 144);
    EXPECT_FALSE(pacer.pacing);
    std::vector<int64_t> gaps = gapsOf(display.frames(pacer, 100));
    for (size_t i = 1; i < gaps.size(); ++i) {
        EXPECT_EQ(gaps[i], k144HzUs) << "gap " << i;
    }
    EXPECT_FALSE(pacer.pacing);

    // The same rate again changes nothing.
    changeFramePacingRefresh(pacer, 144);
    EXPECT_FALSE(pacer.pacing);
    EXPECT_EQ(pacer.periodUs, k144HzUs);
}

TEST(FramePacing, UnknownRefreshPacesAt60Hz) {
    SimulatedDisplay display;
    FramePacer pacer;
    startFramePacing(pacer, 0, false, display.nowUs);
    for (int64_t gap : gapsOf(display.frames(pacer, 20))) {
        EXPECT_EQ(gap, k60HzUs);
    }
}
