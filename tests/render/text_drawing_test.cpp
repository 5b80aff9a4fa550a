// Drawing texts as points and as colour-cycling blocks: placement, advances, colours, GL state.
#include "platform/resources.h"
#include "render/primitives.h"
#include "render/text_drawing.h"
#include "state/app_state.h"
#include "state/font.h"
#include "tests/render/primitives_feedback.h"
#include "tests/support/gl_test_context.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Glyphs with known ink: 'a' has pixels at (column 0, row 0) and (column 2, row 3) counted from
// the bottom, so it advances 4; 'b' one pixel at (1, 1), advance 3. Space and '"' are blank.
void unpackTestFont() {
    std::vector<uint8_t> image(kFontImageSize, 0);
    auto ink = [&image](int g, int col, int rowFromBottom) {
        const int r = kGlyphSide - 1 - rowFromBottom;
        image[g * kGlyphBytes + r * 2 + col / 8] |= static_cast<uint8_t>(0x80 >> (col % 8));
    };
    ink('a', 0, 0);
    ink('a', 2, 3);
    ink('b', 1, 1);
    unpackFont(image.data());
}

struct Point {
    double x;
    double y;
};

std::vector<Point> pointsOf(const std::vector<FeedbackPrimitive>& all) {
    std::vector<Point> points;
    for (const FeedbackPrimitive& p : primitivesOf(all, FeedbackKind::Point)) {
        points.push_back({p.vertices[0].x, p.vertices[0].y});
    }
    return points;
}

// Window coordinates come back through a 641/640 scale: a tenth of a unit tells an
// off-by-one apart.
constexpr double kTolerance = 0.1;

class TextDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        unpackTestFont();
        frameClock = 0;
    }
    void TearDown() override {
        unpackFontImage(findResource(kResourceRcData, kFontResourceId));
        frameClock = 0;
    }
    GlTestContext gl;
};

TEST_F(TextDrawing, PointsLandWhereThePlacementRulePutsThem) {
    struct Case {
        int x;
        int y;
        const char* text;
        int n;
        std::vector<Point> expected;
    };
    const Case cases[] = {
        {100, 50, "a", 1, {{100, 50}, {102, 53}}},
        // Even sizes move by one unit so that their squares sit on whole pixels.
        {100, 50, "a", 2, {{101, 51}, {105, 57}}},
        {100, 50, "a", 3, {{100, 50}, {106, 59}}},
        {100, 50, "a", 4, {{101, 51}, {109, 63}}},
        {100, 50, "a", 10, {{101, 51}, {121, 81}}},
        // The second glyph starts one advance (width times n) further on.
        {100, 50, "ab", 2, {{101, 51}, {105, 57}, {111, 53}}},
        // Space advances 5 font pixels; blank glyphs neither draw nor advance.
        {10, 20, " b", 3, {{10 + 15 + 3, 23}}},
        {10,
         20,
         "\"\x01"
         "b",
         1,
         {{11, 21}}},
    };
    for (const Case& c : cases) {
        const std::vector<Point> got = pointsOf(
            captureFeedback([&] { drawTextPoints(c.x, c.y, c.text, static_cast<int8_t>(c.n)); }));
        ASSERT_EQ(got.size(), c.expected.size()) << c.text << " n " << c.n;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.expected[i].x, kTolerance) << c.text << " n " << c.n;
            EXPECT_NEAR(got[i].y, c.expected[i].y, kTolerance) << c.text << " n " << c.n;
        }
    }
}

TEST_F(TextDrawing, BlankTextsDrawNothing) {
    for (const char* text : {"", " ", "\"", "  \"\x02 "}) {
        for (int n : {1, 2, 10}) {
            EXPECT_TRUE(captureFeedback([&] {
                            drawTextPoints(100, 100, text, static_cast<int8_t>(n));
                            drawTextBlocks(100, 100, text, static_cast<int8_t>(n));
                        }).empty())
                << '"' << text << "\" n " << n;
        }
    }
    EXPECT_TRUE(captureFeedback([] {
                    drawTextPoints(100, 100, nullptr, 1);
                    drawTextBlocks(100, 100, nullptr, 2);
                    drawTextPoints(100, 100, "a", 0);
                    drawTextBlocks(100, 100, "a", -3);
                }).empty());
}

TEST_F(TextDrawing, PointsAreSquaresOfSizeNInTheCurrentColour) {
    for (int n : {1, 2, 3, 4}) {
        gl.clear();
        glColor3ub(10, 200, 30);
        drawTextPoints(200, 200, "a", static_cast<int8_t>(n));
        const std::vector<uint8_t> frame = gl.frame();
        int lit = 0;
        for (size_t i = 0; i + 2 < frame.size(); i += 3) {
            if (frame[i] == 10 && frame[i + 1] == 200 && frame[i + 2] == 30) {
                ++lit;
            }
        }
        EXPECT_EQ(lit, 2 * n * n) << "n " << n;
    }
}

TEST_F(TextDrawing, PointSizeReturnsToOneAndColourIsKept) {
    glPointSize(7);
    glColor3ub(1, 2, 3);
    drawTextPoints(10, 10, "ab", 4);
    GLfloat size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 1.0f);
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_NEAR(colour[0] * 255, 1, 0.01);
    EXPECT_NEAR(colour[1] * 255, 2, 0.01);
    EXPECT_NEAR(colour[2] * 255, 3, 0.01);
}

TEST_F(TextDrawing, LightComponentLiftsOnlyValuesBelowSixty) {
    const std::pair<int, int> cases[] = {{0, 255}, {1, 254},   {59, 196}, {60, 60},
                                         {61, 61}, {128, 128}, {255, 255}};
    for (auto [v, expected] : cases) {
        EXPECT_EQ(lightComponent(static_cast<uint8_t>(v)), expected) << v;
    }
}

TEST_F(TextDrawing, BlockColourFollowsTimeIndexColumnAndRow) {
    struct Case {
        int32_t t;
        int i;
        int j;
        int k;
        Colour3 expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0, {255, 255, 255}},
        // red -48 -> 208; green -5 -> 251; blue 24 -> 231
        {0, 0, 2, 3, {208, 251, 231}},
        {1000, 1, 1, 1, {195, 136, 103}},
        // t / 5 = 60 exactly stays; t / 8 = 7 and t / 13 = 4 are lifted.
        {300, 0, 0, 0, {60, 218, 232}},
        // Wrap-around: 2000/5 = 400 -> 144, 250 -> 250, 153 -> 153.
        {2000, 0, 0, 0, {144, 250, 153}},
        // Integer division truncates: 4 ms is still step 0 of every component.
        {4, 0, 0, 0, {255, 255, 255}},
        {0, 255, 0, 0, {243, 240, 238}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textBlockColour(c.t, c.i, c.j, c.k), c.expected)
            << "t " << c.t << " i " << c.i << " j " << c.j << " k " << c.k;
    }
}

// The centre vertex of every block: the first vertex of every other fan triangle.
std::vector<FeedbackVertex> blockCentres(const std::vector<FeedbackPrimitive>& all) {
    std::vector<FeedbackVertex> centres;
    const std::vector<FeedbackPrimitive> triangles = primitivesOf(all, FeedbackKind::Polygon);
    for (size_t i = 0; i < triangles.size(); i += 4) {
        centres.push_back(triangles[i].vertices[0]);
    }
    return centres;
}

TEST_F(TextDrawing, BlocksAreBevelSquaresOfSizeNPlusOneAtThePixels) {
    struct Case {
        int n;
        int side;
        std::vector<Point> corners;
    };
    const Case cases[] = {
        {2, 2, {{101, 51}, {105, 57}, {111, 53}}},
        {3, 2, {{100, 50}, {106, 59}, {115, 53}}},
        {10, 10, {{101, 51}, {121, 81}, {151, 61}}},
    };
    for (const Case& c : cases) {
        const std::vector<FeedbackPrimitive> triangles = primitivesOf(
            captureFeedback([&] { drawTextBlocks(100, 50, "ab", static_cast<int8_t>(c.n)); }),
            FeedbackKind::Polygon);
        ASSERT_EQ(triangles.size(), 4 * c.corners.size()) << "n " << c.n;
        for (size_t b = 0; b < c.corners.size(); ++b) {
            const FeedbackVertex& centre = triangles[4 * b].vertices[0];
            const FeedbackVertex& lowerLeft = triangles[4 * b].vertices[1];
            EXPECT_NEAR(lowerLeft.x, c.corners[b].x, kTolerance) << "n " << c.n << " block " << b;
            EXPECT_NEAR(lowerLeft.y, c.corners[b].y, kTolerance) << "n " << c.n << " block " << b;
            EXPECT_NEAR(centre.x, c.corners[b].x + c.side / 2, kTolerance) << "n " << c.n;
            EXPECT_NEAR(centre.y, c.corners[b].y + c.side / 2, kTolerance) << "n " << c.n;
        }
    }
}

TEST_F(TextDrawing, BlockColoursComeFromTheFrameClock) {
    struct Case {
        int32_t t;
        std::vector<Colour3> centres;
    };
    // Blocks of "ab": 'a' (i 0) at (j 0, k 0) and (2, 3), then 'b' (i 1) at (1, 1).
    const Case cases[] = {
        {0, {{255, 255, 255}, {208, 251, 231}, {251, 244, 228}}},
        {1000, {{200, 125, 76}, {152, 120, 100}, {195, 136, 103}}},
    };
    for (const Case& c : cases) {
        frameClock = c.t;
        const std::vector<FeedbackVertex> centres =
            blockCentres(captureFeedback([] { drawTextBlocks(100, 50, "ab", 2); }));
        ASSERT_EQ(centres.size(), c.centres.size());
        for (size_t b = 0; b < centres.size(); ++b) {
            const Colour3& want = c.centres[b];
            EXPECT_EQ(centres[b].rgba[0], want.red) << "t " << c.t << " block " << b;
            EXPECT_EQ(centres[b].rgba[1], want.green) << "t " << c.t << " block " << b;
            EXPECT_EQ(centres[b].rgba[2], want.blue) << "t " << c.t << " block " << b;
        }
    }
}

// Every block of a text of 'a's, whether or not it shows: 'a' at character i has its blocks at
// (x + adj + 4ni, y + adj) and (x + adj + 4ni + 2n, y + adj + 3n), character index i.
void drawEveryBlockOfAs(int32_t x, int32_t y, int count, int n) {
    const int adj = (n - 1) % 2;
    for (int i = 0; i < count; ++i) {
        const int32_t left = x + adj + 4 * n * i;
        drawBevelSquare(left, y + adj, static_cast<int8_t>(n + 1),
                        textBlockColour(frameClock, i, 0, 0));
        drawBevelSquare(left + 2 * n, y + adj + 3 * n, static_cast<int8_t>(n + 1),
                        textBlockColour(frameClock, i, 2, 3));
    }
}

// Blocks wholly outside the frame are not sent, and the picture is the one every block gives.
// Visible blocks, worked by hand (a block of side s at (px, py) shows when px < 641, py < 481,
// px + s > 0 and py + s > 0):
TEST_F(TextDrawing, BlocksOutsideTheFrameAreLeftOutAndThePictureStays) {
    struct Case {
        const char* where;
        int32_t x;
        int32_t y;
        int count;
        int n;
        uint32_t visible;
    };
    const Case cases[] = {
        // 151 + 8i < 641 for i <= 61 and 155 + 8i < 641 for i <= 60: 62 + 61
        {"past the right edge", 150, 400, 255, 2, 62 + 61},
        // -101 + 8i + 2 > 0 from i = 13 and -97 + 8i + 2 > 0 from i = 12 (the block at -1 shows
        // in column 0), up to i = 19: 7 + 8
        {"left of the left edge", -102, 200, 20, 2, 7 + 8},
        // lower blocks at y 479 show, upper ones at 485 do not: 10 + 0
        {"at the top edge", 300, 478, 10, 2, 10 + 0},
        // n 10, side 10: lower blocks at y -19 end at -9, upper ones at 11 show: 0 + 5
        {"below the bottom edge", 0, -20, 5, 10, 0 + 5},
        // lower blocks at y -9 reach 1 and show in row 0: 5 + 5
        {"on the bottom edge", 0, -10, 5, 10, 5 + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const std::string text(static_cast<size_t>(c.count), 'a');
        frameClock = 777;
        gl.clear();
        const uint32_t sent = gl.primitivesSent(
            [&] { drawTextBlocks(c.x, c.y, text.c_str(), static_cast<int8_t>(c.n)); });
        const std::vector<uint8_t> drawn = gl.frame();
        gl.clear();
        drawEveryBlockOfAs(c.x, c.y, c.count, c.n);
        EXPECT_EQ(gl.frame(), drawn) << "the same pixels as with every block";
        EXPECT_EQ(sent, 4 * c.visible) << "four triangles for each visible block";
    }
}

} // namespace
