// Bevelled squares, the menu highlight with its clipping, the screen shade and the highlight state.
#include "render/primitives.h"
#include "state/highlight_state.h"
#include "tests/render/primitives_feedback.h"
#include "tests/support/gl_test_context.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Checks the drawing primitives in two ways: by the vertices they send, captured through feedback
// mode, and by the pixels and OpenGL state they leave behind. Fans come back from feedback as
// separate triangles, so the geometry tests first join them into one vertex list and then compare
// positions and colours. The highlight tests share global animation state, which the fixture
// resets before each test.
constexpr double kTolerance = 0.1;

// Each test gets its own fixture object and so its own context. A failed assertion in SetUp keeps
// the test body from running without a usable context.
class Primitives : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        resetHighlightState();
    }
    GlTestContext gl;
};

// The fan's vertices in drawing order, rebuilt from the triangles it was split into.
std::vector<FeedbackVertex> fanVertices(const std::vector<FeedbackPrimitive>& all) {
    const std::vector<FeedbackPrimitive> triangles = primitivesOf(all, FeedbackKind::Polygon);
    std::vector<FeedbackVertex> fan;
    if (triangles.empty()) {
        return fan;
    }
    // The first triangle gives the centre and the first rim vertex, and each triangle adds its
    // third vertex, so 4 triangles give 6 vertices. This relies on the fan being split in order
    // with the centre first.
    fan = {triangles[0].vertices[0], triangles[0].vertices[1]};
    for (const FeedbackPrimitive& t : triangles) {
        fan.push_back(t.vertices[2]);
    }
    return fan;
}

void expectVertex(const FeedbackVertex& v, double x, double y, Colour3 c, const char* what) {
    EXPECT_NEAR(v.x, x, kTolerance) << what;
    EXPECT_NEAR(v.y, y, kTolerance) << what;
    EXPECT_EQ(v.rgba[0], c.red) << what;
    EXPECT_EQ(v.rgba[1], c.green) << what;
    EXPECT_EQ(v.rgba[2], c.blue) << what;
}

TEST_F(Primitives, BevelSquareIsAFanOfSixShadedVertices) {
    struct Case {
        int x;
        int y;
        int size;
        Colour3 colour;
        int side;
        Colour3 dark;
        Colour3 upperLeft;
    };
    // The side is size - 1 rounded down to an even number, so that the centre falls on a whole
    // unit: 17 gives 16, and 12 gives 11, then 10. The upper-left corner differs from the others
    // only in blue, which follows the coarser bevelDarkB.
    const Case cases[] = {
        {10, 20, 17, {208, 0, 208}, 16, {123, 0, 123}, {123, 0, 105}},
        {10, 20, 11, {255, 255, 0}, 10, {153, 153, 0}, {153, 153, 0}},
        {10, 20, 12, {0, 48, 0}, 10, {0, 27, 0}, {0, 27, 0}},
        {300, 200, 20, {34, 69, 104}, 18, {18, 39, 60}, {18, 39, 42}},
        {0, 0, 3, {255, 255, 255}, 2, {153, 153, 153}, {153, 153, 147}},
    };
    for (const Case& c : cases) {
        const std::vector<FeedbackVertex> fan = fanVertices(captureFeedback(
            [&] { drawBevelSquare(c.x, c.y, static_cast<int8_t>(c.size), c.colour); }));
        ASSERT_EQ(fan.size(), 6u) << "size " << c.size;
        const int s = c.side;
        expectVertex(fan[0], c.x + s / 2, c.y + s / 2, c.colour, "centre");
        expectVertex(fan[1], c.x, c.y, c.dark, "lower-left");
        expectVertex(fan[2], c.x + s, c.y, c.dark, "lower-right");
        expectVertex(fan[3], c.x + s, c.y + s, c.dark, "upper-right");
        expectVertex(fan[4], c.x, c.y + s, c.upperLeft, "upper-left");
        expectVertex(fan[5], c.x, c.y, c.dark, "lower-left again");
    }
}

TEST_F(Primitives, BevelDarkeningRoundsDownBeforeScaling) {
    // The expected values fit v / 5 * 3 and v / 35 * 21 in integer division. For 34 the first
    // gives 6 * 3 = 18, where multiplying first would give 102 / 5 = 20; the second stays 0 until
    // v reaches 35.
    const int cases[][3] = {{0, 0, 0},     {4, 0, 0},     {5, 3, 0},       {34, 18, 0},
                            {35, 21, 21},  {48, 27, 21},  {208, 123, 105}, {255, 153, 147},
                            {104, 60, 42}, {139, 81, 63}, {140, 84, 84}};
    for (const auto& c : cases) {
        EXPECT_EQ(bevelDark(static_cast<uint8_t>(c[0])), c[1]) << c[0];
        EXPECT_EQ(bevelDarkB(static_cast<uint8_t>(c[0])), c[2]) << c[0];
    }
}

TEST_F(Primitives, BevelSquareCoversItsVisibleSide) {
    gl.clear();
    drawBevelSquare(100, 100, 17, {200, 200, 200});
    // 16 units wide from x 100: the pixels well inside are lit, the ones beyond stay black.
    for (int d : {1, 8, 14}) {
        EXPECT_NE(gl.pixel(100 + d, 108), (std::array<uint8_t, 3>{0, 0, 0})) << d;
        EXPECT_NE(gl.pixel(108, 100 + d), (std::array<uint8_t, 3>{0, 0, 0})) << d;
    }
    EXPECT_EQ(gl.pixel(117, 108), (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(gl.pixel(108, 117), (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(gl.pixel(98, 108), (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST_F(Primitives, HighlightRadiusGrowsWithTheRow) {
    // The surplus over the half width shrinks as the row widens: 24 at 0, 22 at 6, 18 at 40, and
    // 17 at 100 and 313.
    const int cases[][2] = {{40, 58}, {0, 24}, {6, 28}, {313, 330}, {100, 117}};
    for (const auto& c : cases) {
        EXPECT_EQ(menuHighlightRadius(c[0]), c[1]) << c[0];
    }
}

TEST_F(Primitives, HighlightFanTurnsWithTheAngle) {
    struct Vertex {
        int index;
        int x;
        int y;
    };
    struct Case {
        float angle;
        std::vector<Vertex> vertices;
    };
    // halfWidth 40 (radius 58) at y 200: centre (320, 207). Coordinates truncate toward zero.
    const Case cases[] = {
        {0.0f, {{1, 378, 207}, {5, 314, 264}, {9, 264, 195}, {12, 314, 150}, {16, 378, 207}}},
        {-25.0f, {{1, 377, 214}, {16, 377, 214}}},
    };
    for (const Case& c : cases) {
        highlightAngle = c.angle;
        const std::vector<FeedbackVertex> fan =
            fanVertices(captureFeedback([] { drawMenuHighlight(40, 200); }));
        // One centre, 15 rim vertices and a repeat of the first rim vertex that closes the fan.
        ASSERT_EQ(fan.size(), 17u);
        expectVertex(fan[0], 320, 207, {0, 0, 48}, "centre");
        for (const Vertex& v : c.vertices) {
            // Vertex 16 repeats vertex 1, so it takes that colour too; the other rim vertices use
            // their own index into the ring.
            const Colour3 colour = highlightRing.colours[v.index == 16 ? 1 : v.index];
            expectVertex(fan[v.index], v.x, v.y, colour, "ring vertex");
        }
    }
}

TEST_F(Primitives, HighlightShowsOnlyInsideItsBoxAndKeepsTheRest) {
    const std::array<uint8_t, 3> red{255, 0, 0};
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    drawMenuHighlight(40, 200);
    // The box x 274..366, y 193..221 in drawing units holds the pixels 274..364 x 193..220.
    const std::vector<uint8_t> frame = gl.frame();
    int wrongOutside = 0;
    int wrongInside = 0;
    for (int py = 0; py < 480; ++py) {
        for (int px = 0; px < 640; ++px) {
            const size_t i = (static_cast<size_t>(py) * 640 + px) * 3;
            // Pure red marks an untouched pixel: the highlight's colours have blue 48 at the
            // centre and 204 on the rim, so no blend of them has blue 0.
            const bool isRed = frame[i] == 255 && frame[i + 1] == 0 && frame[i + 2] == 0;
            const bool inside = px >= 274 && px <= 364 && py >= 193 && py <= 220;
            // Wrong pixels are counted rather than asserted one by one, so a failure gives one
            // message instead of up to 307,200.
            wrongOutside += !inside && !isRed;
            wrongInside += inside && isRed;
        }
    }
    EXPECT_EQ(wrongOutside, 0);
    EXPECT_EQ(wrongInside, 0);
    EXPECT_NE(gl.pixel(320, 207), red);
    EXPECT_EQ(gl.pixel(273, 207), red);
    EXPECT_EQ(gl.pixel(365, 207), red);
    EXPECT_EQ(gl.pixel(320, 192), red);
    EXPECT_EQ(gl.pixel(320, 221), red);
}

TEST_F(Primitives, HighlightLeavesColourBlackAndScissorAsItWas) {
    glColor3ub(9, 9, 9);
    drawMenuHighlight(10, 100);
    // Starting from white means that a query which writes nothing cannot pass for black.
    GLfloat colour[4] = {1, 1, 1, 1};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 0.0f);
    EXPECT_EQ(colour[1], 0.0f);
    EXPECT_EQ(colour[2], 0.0f);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

    // The second pass starts with scissoring on and a box of its own, since the highlight's
    // clipping must give back both the flag and the box, not merely switch the test off.
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 2, 300, 400);
    drawMenuHighlight(10, 100);
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(box[0], 1);
    EXPECT_EQ(box[1], 2);
    EXPECT_EQ(box[2], 300);
    EXPECT_EQ(box[3], 400);
    glDisable(GL_SCISSOR_TEST);
}

TEST_F(Primitives, ScreenShadeDarkensByAlpha) {
    struct Case {
        int alpha;
        std::array<int, 3> expected;
    };
    // Each channel is scaled by (255 - alpha) / 255: alpha 51 keeps four fifths, so 200 becomes
    // 160. Alpha 128 gives 99.6 for 200, which is why a difference of 1 is allowed.
    const Case cases[] = {
        {0, {200, 100, 50}}, {128, {100, 50, 25}}, {255, {0, 0, 0}}, {51, {160, 80, 40}}};
    for (const Case& c : cases) {
        glClearColor(200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        drawScreenShade(static_cast<uint8_t>(c.alpha));
        // The centre and two points at or near opposite corners show that the shade reaches across
        // the screen.
        for (auto [px, py] : {std::pair{0, 0}, std::pair{320, 240}, std::pair{637, 477}}) {
            const std::array<uint8_t, 3> got = gl.pixel(px, py);
            for (int ch = 0; ch < 3; ++ch) {
                EXPECT_NEAR(got[ch], c.expected[ch], 1) << "alpha " << c.alpha << " at " << px;
            }
        }
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    }
}

TEST_F(Primitives, ResetFillsTheRingAndClearsTheAnimation) {
    // SetUp has already reset this state, so it is made dirty first; otherwise a reset that did
    // nothing would pass.
    highlightAngle = 3.5f;
    antsPhase = 6;
    antsLastStep = 12345;
    highlightRing.colours[3] = {1, 2, 3};
    resetHighlightState();
    EXPECT_EQ(highlightAngle, 0.0f);
    EXPECT_EQ(antsPhase, 0);
    EXPECT_EQ(antsLastStep, 0);
    EXPECT_EQ(highlightRing.colours[0], (Colour3{0, 0, 48}));
    // Red is e * 48 modulo 256: entry 5 is 240, and entry 6 is 288 - 256 = 32. The list starts at
    // entry 1 because entry 0 holds the centre colour, hence the e - 1 below.
    const int reds[] = {48, 96, 144, 192, 240, 32, 80, 128, 176, 224, 16, 64, 112, 160, 208};
    for (int e = 1; e < kHighlightRingSize; ++e) {
        EXPECT_EQ(highlightRing.colours[e], (Colour3{static_cast<uint8_t>(reds[e - 1]), 0, 204}))
            << e;
    }
}

} // namespace
