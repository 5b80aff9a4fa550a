// Bevelled squares batched as triangles into one vertex-array draw against the same squares as
// fans.
#include "render/primitives.h"
#include "render/vertex_batch.h"
#include "tests/render/primitives_feedback.h"
#include "tests/support/gl_test_context.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace {

// Gives each test its own GL context and stops it before any drawing if that context failed to
// open.
class BevelBatch : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(gl.ok()); }

    std::vector<uint8_t> frameOf(const std::function<void()>& draw) {
        // Cleared before each drawing, so that two frames differ only by what their draw functions
        // painted.
        gl.clear();
        draw();
        return gl.frame();
    }

    GlTestContext gl;
};

// The arguments of one bevelled square, kept together so that the fan and the batch path get
// identical input.
struct Square {
    int32_t x;
    int32_t y;
    int8_t size;
    Colour3 colour;
};

void drawAsFans(const std::vector<Square>& squares) {
    for (const Square& s : squares) {
        drawBevelSquare(s.x, s.y, s.size, s.colour);
    }
}

// Collects all the squares before drawing, so overlapping ones must still be painted in list order
// to match the fans.
void drawAsOneBatch(const std::vector<Square>& squares) {
    VertexBatch batch;
    for (const Square& s : squares) {
        addBevelSquare(batch, s.x, s.y, s.size, s.colour);
    }
    drawColouredBatch(batch, GL_TRIANGLES);
}

// Squares of every size the screens use, some touching (text blocks overlap their neighbours'
// edges), some on odd and some on even positions, in colours that change from square to square.
std::vector<Square> mixedSquares() {
    std::vector<Square> out;
    const int8_t sizes[] = {2, 3, 4, 5, 11, 17, 20};
    int row = 0;
    for (int8_t size : sizes) {
        // One less than the size, so neighbours overlap by a pixel: size 5 steps by 4, from x 4 to
        // 8 to 12. Size 2 keeps its full pitch.
        const int pitch = size > 2 ? size - 1 : size;
        for (int k = 0; k < 30; ++k) {
            // Wraps at 256 on purpose: size 20 with k 29 gives 1293, which is stored as 13.
            const auto c = static_cast<uint8_t>(37 * k + 11 * size);
            // Odd rows shift right by one pixel to vary the alignment, and every third square is
            // raised by one pitch.
            out.push_back({3 + k * pitch + row % 2, 5 + row * 21 + (k % 3 == 0 ? pitch : 0), size,
                           Colour3{c, static_cast<uint8_t>(255 - c), static_cast<uint8_t>(c * 3)}});
        }
        ++row;
    }
    return out;
}

// Squares of the text and cell sizes in every component value, each colour in three orders.
std::vector<Square> everyComponentValue() {
    std::vector<Square> out;
    // Pitch is one more than size, so these squares never touch and each colour is seen unmixed.
    // The bottoms keep the bands apart: the first needs two rows, the second three and the third
    // six.
    const struct {
        int8_t size;
        int pitch;
        int bottom;
    } bands[] = {{3, 4, 0}, {5, 6, 60}, {12, 13, 200}};
    for (const auto& band : bands) {
        // Gives 155, 103 and 47 squares a row for the three pitches.
        const int perRow = 620 / band.pitch;
        for (int v = 0; v < 256; ++v) {
            const auto c = static_cast<uint8_t>(v);
            // Each component takes all 256 values over the loop, the last because 7 is odd and so
            // c * 7 repeats none modulo 256. For c 40 the colour is 40, 215, 24.
            const Colour3 colour{c, static_cast<uint8_t>(255 - c), static_cast<uint8_t>(c * 7)};
            out.push_back({5 + (v % perRow) * band.pitch,
                           band.bottom + 5 + (v / perRow) * band.pitch, band.size, colour});
        }
    }
    return out;
}

// Exact equality without a tolerance: both paths should hand GL the same numbers.
bool sameVertex(const FeedbackVertex& a, const FeedbackVertex& b) {
    return a.x == b.x && a.y == b.y && a.rgba == b.rgba;
}

// Vertex order is compared as well as position, triangle by triangle. The cases mix odd and even
// sizes and positions.
TEST_F(BevelBatch, TrianglesCarryTheFansVerticesAndColours) {
    const Square cases[] = {
        {10, 20, 17, {208, 0, 208}},   {10, 20, 11, {255, 255, 0}}, {10, 20, 12, {0, 48, 0}},
        {300, 200, 20, {34, 69, 104}}, {0, 0, 3, {255, 255, 255}},  {101, 51, 4, {200, 125, 76}},
    };
    for (const Square& c : cases) {
        const auto fan = captureFeedback([&] { drawBevelSquare(c.x, c.y, c.size, c.colour); });
        const auto batch = captureFeedback([&] { drawAsOneBatch({c}); });
        // These size checks must stop the test, because the loops below index both lists by the
        // fan's size.
        ASSERT_EQ(fan.size(), 4u) << "size " << int{c.size};
        ASSERT_EQ(batch.size(), fan.size()) << "size " << int{c.size};
        for (size_t t = 0; t < fan.size(); ++t) {
            ASSERT_EQ(batch[t].vertices.size(), 3u);
            for (size_t v = 0; v < 3; ++v) {
                EXPECT_TRUE(sameVertex(batch[t].vertices[v], fan[t].vertices[v]))
                    << "size " << int{c.size} << " triangle " << t << " vertex " << v;
            }
        }
    }
}

TEST_F(BevelBatch, OneBatchPaintsTheSamePixelsAsSeparateFans) {
    const std::vector<Square> squares = mixedSquares();
    const std::vector<uint8_t> fans = frameOf([&] { drawAsFans(squares); });
    const std::vector<uint8_t> batch = frameOf([&] { drawAsOneBatch(squares); });
    ASSERT_EQ(fans.size(), batch.size());
    // Counting the differing bytes gives one failure with a total instead of one for each byte.
    size_t differing = 0;
    for (size_t i = 0; i < fans.size(); ++i) {
        differing += fans[i] != batch[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);
}

// The batch's colours reach the renderer as exactly the values glColor3ub gives a fan: the
// shading between them then lands on the same steps in every pixel.
TEST_F(BevelBatch, EveryComponentValueShadesAsAFan) {
    const std::vector<Square> squares = everyComponentValue();
    const std::vector<uint8_t> fans = frameOf([&] { drawAsFans(squares); });
    const std::vector<uint8_t> batch = frameOf([&] { drawAsOneBatch(squares); });
    ASSERT_EQ(fans.size(), batch.size());
    size_t differing = 0;
    for (size_t i = 0; i < fans.size(); ++i) {
        differing += fans[i] != batch[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);
}

// GL leaves the current colour undefined after drawing from an enabled colour array, so the batch
// has to set it itself for later drawing to see what a fan would leave.
TEST_F(BevelBatch, LeavesTheColourOfTheFansLastCorner) {
    const Square s{40, 40, 11, {90, 180, 250}};
    std::array<GLfloat, 4> afterFan{};
    std::array<GLfloat, 4> afterBatch{};
    glColor3ub(1, 2, 3);
    drawBevelSquare(s.x, s.y, s.size, s.colour);
    glGetFloatv(GL_CURRENT_COLOR, afterFan.data());
    // Both paths start from the same marker colour, so a batch that set no colour could not pass
    // on what the fan left behind.
    glColor3ub(1, 2, 3);
    drawAsOneBatch({s});
    glGetFloatv(GL_CURRENT_COLOR, afterBatch.data());
    EXPECT_EQ(afterFan, afterBatch);
}

} // namespace
