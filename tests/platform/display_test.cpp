// The display's frame in the game's drawing space, and the pacing of its presents.
#include "platform/display.h"
#include "platform/precise_wait.h"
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

TEST(Display, AWaitNeverEndsBeforeItsDeadline) {
    for (int64_t waitUs : {0, 150, 900, 3000, 7000}) {
        int64_t deadline = monotonicMicroseconds() + waitUs;
        waitUntilMicroseconds(deadline);
        EXPECT_GE(monotonicMicroseconds(), deadline) << waitUs;
    }
}

TEST(Display, PresentsThatReturnAtOnceArePacedBySleepingNotSpinning) {
    // The offscreen driver's swap never waits; nothing is shown there, so it is paced only when
    // told to.
    choosePacingForTests(PacingChoice::Always);
    GlTestContext gl;
    choosePacingForTests(PacingChoice::Automatic);
    ASSERT_TRUE(gl.ok());
    const FramePacer* pacer = framePacerForTests();
    ASSERT_NE(pacer, nullptr);

    constexpr int kFrames = 40;
    int64_t start = monotonicMicroseconds();
    double cpuStart = processCpuSeconds();
    for (int i = 0; i < kFrames; ++i) {
        gl.clear();
        presentFrame();
    }
    double wallSeconds = (monotonicMicroseconds() - start) / 1e6;
    double cpuSeconds = processCpuSeconds() - cpuStart;

    EXPECT_TRUE(pacer->pacing);
    // A period apart at least, less a little for the clock readings.
    EXPECT_GE(wallSeconds, (kFrames - 1) * pacer->periodUs * 0.99 / 1e6);
    // A spinning wait would burn the whole of it.
    EXPECT_LT(cpuSeconds, wallSeconds / 2);
}
