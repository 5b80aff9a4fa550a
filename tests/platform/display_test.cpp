// The display's frame in the game's drawing space, and the pacing of its presents.
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "tests/support/gl_test_context.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <ctime>

// A point drawn in the game's space lands on the frame pixel the projection maps it to.
TEST(Display, OffscreenContextDrawsIntoTheFrame) {
    GlTestContext gl;
    ASSERT_TRUE(gl.ok());
    glColor3ub(255, 170, 255);
    glBegin(GL_QUADS);
    glVertex2i(100, 100);
    glVertex2i(200, 100);
    glVertex2i(200, 200);
    glVertex2i(100, 200);
    glEnd();
    auto inside = gl.pixel(150, 150);
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[1], 170);
    EXPECT_EQ(inside[2], 255);
    auto outside = gl.pixel(50, 50);
    EXPECT_EQ(outside[0], 0);
}

namespace {

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

} // namespace

// Where the swap does not wait, a present returns at once and leaves the next frame due a period
// after the last one let go: the waiting is the loop's (on a fake clock, a present that slept
// would move it).
TEST(Display, PacedPresentsReturnAtOnceAndMakeTheNextFrameDueAPeriodLater) {
    constexpr int64_t k50HzPeriodUs = 20000;
    setFakeClock(10000);
    pretendRefreshRateForTests(50);
    choosePacingForTests(PacingChoice::Always);
    GlTestContext gl;
    choosePacingForTests(PacingChoice::Automatic);
    pretendRefreshRateForTests(0);
    ASSERT_TRUE(gl.ok());
    const int64_t openedUs = processClockUs();
    for (int frame = 1; frame <= 4; ++frame) {
        gl.clear();
        const int64_t beforeUs = processClockUs();
        presentFrame();
        EXPECT_EQ(processClockUs(), beforeUs) << "frame " << frame;
        EXPECT_EQ(nextFrameDueUs(), openedUs + frame * k50HzPeriodUs) << "frame " << frame;
        // The frame took 3 ms to draw and waited for the rest of its period.
        advanceFakeClock(3);
        sleepUntilProcessClockUs(nextFrameDueUs());
    }
    clearFakeClock();
}

// The loop's wait between paced frames, on the real clock: frames come a period apart and the
// process sleeps through the rest.
TEST(Display, WaitingForPacedFramesSleepsRatherThanSpins) {
    choosePacingForTests(PacingChoice::Always);
    GlTestContext gl;
    choosePacingForTests(PacingChoice::Automatic);
    ASSERT_TRUE(gl.ok());
    const FramePacer* pacer = framePacerForTests();
    ASSERT_NE(pacer, nullptr);

    constexpr int kFrames = 40;
    int64_t start = processClockUs();
    double cpuStart = processCpuSeconds();
    for (int i = 0; i < kFrames; ++i) {
        Message message;
        while (!pollMessage(message) || message.kind != MessageKind::Paint) {
            waitForNextUpdate(false);
        }
        gl.clear();
        presentFrame();
    }
    double wallSeconds = (processClockUs() - start) / 1e6;
    double cpuSeconds = processCpuSeconds() - cpuStart;

    EXPECT_TRUE(pacer->pacing);
    // A period apart at least, less a little for the clock readings.
    EXPECT_GE(wallSeconds, (kFrames - 1) * pacer->periodUs * 0.99 / 1e6);
    // A spinning wait would burn the whole of it.
    EXPECT_LT(cpuSeconds, wallSeconds / 2);
}
