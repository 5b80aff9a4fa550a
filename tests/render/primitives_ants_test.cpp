// The marching-ants frame: where its dashes fall, how the shared phase steps, and its GL state.
#include "render/primitives.h"
#include "state/app_state.h"
#include "state/highlight_state.h"
#include "tests/render/primitives_feedback.h"
#include "tests/support/gl_test_context.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A dash with its ends in drawing order: the same line drawn the other way compares unequal, which
// lets the tests check the direction of the walk.
struct Segment {
    int x0;
    int y0;
    int x1;
    int y1;
    friend bool operator==(const Segment&, const Segment&) = default;
};

// Lets GoogleTest print readable coordinates when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Segment& s) {
    return out << "(" << s.x0 << "," << s.y0 << ")-(" << s.x1 << "," << s.y1 << ")";
}

// The frame's dash lines in drawing order; zero-length pieces light nothing and are left out.
std::vector<Segment> dashes(const std::vector<FeedbackPrimitive>& all) {
    std::vector<Segment> out;
    for (const FeedbackPrimitive& p : primitivesOf(all, FeedbackKind::Line)) {
        // Feedback returns window coordinates as floats, so they are rounded to whole pixels
        // before the exact comparison.
        const Segment s{static_cast<int>(std::lround(p.vertices[0].x)),
                        static_cast<int>(std::lround(p.vertices[0].y)),
                        static_cast<int>(std::lround(p.vertices[1].x)),
                        static_cast<int>(std::lround(p.vertices[1].y))};
        if (s.x0 != s.x1 || s.y0 != s.y1) {
            out.push_back(s);
        }
    }
    return out;
}

class AntsFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        resetHighlightState();
    }
    // The clock is global and outlives the fixture, so it is put back for other tests.
    void TearDown() override { frameClock = 0; }

    // A frame drawn at time t with the step timer at last, so no step falls in between when
    // they are equal.
    std::vector<Segment> draw(int32_t t, int32_t last, int8_t phase, int x, int y, int w, int h,
                              int on, int off) {
        // The frame reads its time, timer and phase from these globals, so all three are set
        // before each drawing.
        frameClock = t;
        antsLastStep = last;
        antsPhase = phase;
        return dashes(captureFeedback([&] {
            drawAntsFrame(x, y, w, h, static_cast<uint8_t>(on), static_cast<uint8_t>(off), false,
                          20.0f);
        }));
    }
    GlTestContext gl;
};

// Lengths count pixels, with a corner counted once. The dash from (21, 23) has two pixels on the
// right side, and its other three run along the top to x 18. The last dash is cut short where the
// walk closes at (10, 20).
TEST_F(AntsFrame, DashesWalkCounterClockwiseCarryingOverCorners) {
    // 12 x 5 at (10, 20): corners (10, 20), (21, 20), (21, 24), (10, 24).
    const std::vector<Segment> expected = {
        {10, 20, 14, 20}, {17, 20, 21, 20}, // bottom, rightwards
        {21, 23, 21, 24},                   // right, upwards
        {21, 24, 18, 24}, {15, 24, 11, 24}, // top, leftwards
        {10, 22, 10, 20},                   // left, downwards
    };
    EXPECT_EQ(draw(5000, 5000, 1, 10, 20, 12, 5, 5, 2), expected);
}

// From phase 5 on, a dash already under way is cut by the corner: at phase 5 dashes begin at x 97
// and 104, so the first shows only 100 to 101. At phase 4 the dash from 96 would show just the
// point 100, which dashes leaves out.
TEST_F(AntsFrame, PhaseSetsWhereTheFirstDashesBegin) {
    struct Case {
        int phase;
        Segment first;
        Segment second;
    };
    // dashOn 5, dashOff 2: dashes begin at distances phase - 1 modulo 7 along the bottom.
    const Case cases[] = {
        {1, {100, 100, 104, 100}, {107, 100, 111, 100}},
        {2, {101, 100, 105, 100}, {108, 100, 112, 100}},
        {3, {102, 100, 106, 100}, {109, 100, 113, 100}},
        {4, {103, 100, 107, 100}, {110, 100, 114, 100}},
        {5, {100, 100, 101, 100}, {104, 100, 108, 100}},
        {6, {100, 100, 102, 100}, {105, 100, 109, 100}},
        {7, {100, 100, 103, 100}, {106, 100, 110, 100}},
    };
    for (const Case& c : cases) {
        const std::vector<Segment> got =
            draw(5000, 5000, static_cast<int8_t>(c.phase), 100, 100, 40, 30, 5, 2);
        // Stops before the two subscripts below could run past a short list.
        ASSERT_GE(got.size(), 2u) << "phase " << c.phase;
        EXPECT_EQ(got[0], c.first) << "phase " << c.phase;
        EXPECT_EQ(got[1], c.second) << "phase " << c.phase;
    }
}

// The phase stays within 1 to on + off: reverse from 2 by 3 steps gives -1, which becomes 6 in a
// period of 7. Once a step is taken the timer moves to the frame time itself, 1035 and not 1030.
// With no whole step it stays, so the 19 ms wait for the next frame.
TEST_F(AntsFrame, StepsByElapsedTimeAndKeepsTheRemainder) {
    struct Case {
        const char* what;
        int32_t last;
        int32_t t;
        int phase;
        bool reverse;
        float msPerStep;
        int on;
        int off;
        int phaseAfter;
        int32_t lastAfter;
    };
    // Elapsed time is taken modulo 1000 ms, then steps modulo 256: 2045 ms counts as 45, two steps
    // of 20, and 300 steps count as 44, taking phase 1 to 45 and so to 3. A timer of 0 is a
    // special case: it takes the current time, and phase 0 becomes 7, the same place in the
    // period.
    const Case cases[] = {
        {"reverse 35 ms at 10 ms", 1000, 1035, 5, true, 10, 8, 5, 2, 1035},
        {"reverse below 1 wraps", 1000, 1035, 2, true, 10, 5, 2, 6, 1035},
        {"forward 45 ms at 20 ms", 1000, 1045, 1, false, 20, 5, 2, 3, 1045},
        {"part of a step waits", 1000, 1019, 3, false, 20, 5, 2, 3, 1000},
        {"above the period wraps", 1000, 1020, 13, false, 20, 8, 5, 1, 1020},
        {"a long pause counts modulo a second", 1000, 3045, 1, false, 20, 5, 2, 3, 3045},
        {"a whole second counts nothing", 1000, 2000, 1, false, 20, 5, 2, 1, 1000},
        {"steps are counted in 8 bits", 1000, 1300, 1, false, 1, 5, 2, 3, 1300},
        {"256 steps are none", 1000, 1256, 1, false, 1, 5, 2, 1, 1000},
        {"the first frame starts the timer", 0, 7000, 0, false, 20, 5, 2, 7, 7000},
    };
    for (const Case& c : cases) {
        // Set afresh for every case, since the call before changed both the phase and the timer.
        frameClock = c.t;
        antsLastStep = c.last;
        antsPhase = static_cast<int8_t>(c.phase);
        drawAntsFrame(100, 100, 50, 30, static_cast<uint8_t>(c.on), static_cast<uint8_t>(c.off),
                      c.reverse, c.msPerStep);
        EXPECT_EQ(antsPhase, c.phaseAfter) << c.what;
        EXPECT_EQ(antsLastStep, c.lastAfter) << c.what;
    }
}

TEST_F(AntsFrame, FramesOfOneFrameTimeShareOneStep) {
    frameClock = 1100;
    antsLastStep = 1000;
    antsPhase = 1;
    // Five steps for the first frame; the menu frame and the box drawn after it add none.
    drawAntsFrame(10, 10, 100, 30, 8, 5, false, 20);
    EXPECT_EQ(antsPhase, 6);
    // The first call left the timer at 1100, the present frame time, so no time has passed for
    // this one.
    drawAntsFrame(200, 200, 100, 30, 8, 5, false, 20);
    EXPECT_EQ(antsPhase, 6);
    EXPECT_EQ(antsLastStep, 1100);
    // Drawn again with the same time and phase, to capture where the dashes fall without another
    // step.
    const std::vector<Segment> first = draw(1100, 1100, 6, 10, 10, 100, 30, 8, 5);
    EXPECT_EQ(antsPhase, 6);
    ASSERT_FALSE(first.empty());
    // Phase 6 of 13 with gaps of 5: a gap of 5 pixels first, the dash from x 15.
    EXPECT_EQ(first[0], (Segment{15, 10, 22, 10}));
}

// Sides of no length, and negative ones, must give no lines, yet the shared animation moves on: 40
// ms at 20 ms is two steps, from phase 1 to 3.
TEST_F(AntsFrame, AFrameWithoutSidesDrawsNothingButStillSteps) {
    const int sizes[][2] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}, {-5, -5}};
    for (const auto& size : sizes) {
        frameClock = 2040;
        // Without this reset the second size would find no time passed and take no step.
        antsLastStep = 2000;
        antsPhase = 1;
        const std::vector<FeedbackPrimitive> drawn =
            captureFeedback([&] { drawAntsFrame(300, 200, size[0], size[1], 8, 5, false, 20); });
        EXPECT_TRUE(primitivesOf(drawn, FeedbackKind::Line).empty()) << size[0] << "x" << size[1];
        EXPECT_EQ(antsPhase, 3) << size[0] << "x" << size[1];
        EXPECT_EQ(antsLastStep, 2040);
    }
}

TEST_F(AntsFrame, DrawsVioletAndPutsLineWidthBack) {
    // A width other than the default, so that the 1 read at the end shows the drawing set it. The
    // width goes back to 1, not to the caller's 4.
    glLineWidth(4);
    const std::vector<FeedbackPrimitive> drawn =
        captureFeedback([] { drawAntsFrame(20, 20, 100, 50, 5, 2, false, 20); });
    const std::vector<FeedbackPrimitive> lines = primitivesOf(drawn, FeedbackKind::Line);
    ASSERT_FALSE(lines.empty());
    for (const FeedbackPrimitive& line : lines) {
        for (const FeedbackVertex& v : line.vertices) {
            EXPECT_EQ(v.rgba[0], 170);
            EXPECT_EQ(v.rgba[1], 0);
            EXPECT_EQ(v.rgba[2], 255);
        }
    }
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1.0f);
}

TEST_F(AntsFrame, DashesAreTwoPixelsWideOnTheScreen) {
    gl.clear();
    frameClock = 500;
    antsLastStep = 500;
    antsPhase = 1;
    // A dash of 200 with no gap, starting at phase 1, covers the full bottom side.
    drawAntsFrame(100, 100, 200, 100, 200, 0, false, 20);
    // With no gaps the whole bottom side is one violet line.
    int lit = 0;
    // Looks up one column through the middle of the bottom side, four rows either way of y 100, so
    // either placement of a two-pixel line is found.
    for (int py = 96; py <= 104; ++py) {
        // Only the exact violet counts, each match adding 1.
        lit += gl.pixel(200, py) == std::array<uint8_t, 3>{170, 0, 255};
    }
    EXPECT_EQ(lit, 2);
}

// Passing means only that all 50 calls returned; nothing they draw is checked. The patterns
// include an empty period and periods of 510 and 300, too large for 8 bits.
TEST_F(AntsFrame, OddPatternsAndStepTimesNeitherHangNorCrash) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float stepTimes[] = {0.0f, -10.0f, nan, 1e-30f, 20.0f};
    const int patterns[][2] = {{0, 0}, {0, 3}, {3, 0}, {255, 255}, {200, 100}};
    for (float ms : stepTimes) {
        for (const auto& p : patterns) {
            frameClock = 3000;
            antsLastStep = 1000;
            // Lies outside the periods of 0 and 3, so those patterns also start from a phase
            // beyond their range.
            antsPhase = 100;
            drawAntsFrame(50, 50, 300, 200, static_cast<uint8_t>(p[0]), static_cast<uint8_t>(p[1]),
                          false, ms);
            drawAntsFrame(50, 50, 300, 200, static_cast<uint8_t>(p[0]), static_cast<uint8_t>(p[1]),
                          true, ms);
        }
    }
    SUCCEED();
}

} // namespace
