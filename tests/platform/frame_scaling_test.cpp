// The frame on windows of every shape: where it lands, and what its pixels become there, read
// back from a real OpenGL context and compared with a model of each way of scaling.
#include "platform/display.h"
#include "platform/frame_scaling.h"
#include "tests/support/gl_test_context.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;

struct PlacementCase {
    int targetWidth, targetHeight;
    int left, bottom, width, height, wholeFactor;
    bool filterRest;
};

// Rows of RGB bytes, bottom row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// A frame where neighbouring pixels differ: every pixel its own colour, with hard edges
// everywhere, as the pixel font has them.
Image patternFrame() {
    Image image{kFrameWidth, kFrameHeight, {}};
    image.rgb.resize(static_cast<size_t>(kFrameWidth) * kFrameHeight * 3);
    uint32_t state = 12345;
    for (uint8_t& byte : image.rgb) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 23);
    }
    return image;
}

// Writes the image into the frame pixel for pixel.
void drawIntoFrame(const Image& image) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, kFrameWidth, 0, kFrameHeight, -1, 1);
    glDisable(GL_TEXTURE_2D);
    glRasterPos2i(0, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(image.width, image.height, GL_RGB, GL_UNSIGNED_BYTE, image.rgb.data());
    glPopMatrix();
}

// The image with every pixel repeated factor times each way.
Image repeated(const Image& image, int factor) {
    Image out{image.width * factor, image.height * factor, {}};
    out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            std::copy_n(image.at(x / factor, y / factor), 3,
                        &out.rgb[(static_cast<size_t>(y) * out.width + x) * 3]);
        }
    }
    return out;
}

// Channel c of target pixel (x, y) when the whole image is stretched over width x height with
// linear filtering: the pixel's centre maps into the image, between the four nearest centres.
double linearSample(const Image& image, int width, int height, int x, int y, int c) {
    double u = (x + 0.5) * image.width / width - 0.5;
    double v = (y + 0.5) * image.height / height - 0.5;
    int x0 = static_cast<int>(std::floor(u));
    int y0 = static_cast<int>(std::floor(v));
    double fx = u - x0;
    double fy = v - y0;
    auto texel = [&](int tx, int ty) {
        tx = std::clamp(tx, 0, image.width - 1);
        ty = std::clamp(ty, 0, image.height - 1);
        return static_cast<double>(image.at(tx, ty)[c]);
    };
    return (1 - fy) * ((1 - fx) * texel(x0, y0) + fx * texel(x0 + 1, y0)) +
           fy * ((1 - fx) * texel(x0, y0 + 1) + fx * texel(x0 + 1, y0 + 1));
}

// How far the picture inside a placement lies from a model image stretched over it: the largest
// difference of any channel, and how many channels differ by more than tolerance.
struct Difference {
    int largest = 0;
    long over = 0;
};
Difference compareWithStretched(const Image& window, const FramePlacement& p, const Image& model,
                                int tolerance) {
    Difference d;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* got = window.at(p.left + x, p.bottom + y);
            for (int c = 0; c < 3; ++c) {
                double want = linearSample(model, p.width, p.height, x, y, c);
                int diff = static_cast<int>(std::lround(std::fabs(got[c] - want)));
                d.largest = std::max(d.largest, diff);
                d.over += diff > tolerance ? 1 : 0;
            }
        }
    }
    return d;
}

// Number of window pixels outside the placement that are not black.
long litBarPixels(const Image& window, const FramePlacement& p) {
    long lit = 0;
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            bool inside =
                x >= p.left && x < p.left + p.width && y >= p.bottom && y < p.bottom + p.height;
            const uint8_t* px = window.at(x, y);
            lit += !inside && (px[0] | px[1] | px[2]) != 0 ? 1 : 0;
        }
    }
    return lit;
}

// Columns or rows of the window that hold a lit pixel, counted along one side.
std::vector<bool> litLines(const Image& window, bool columns) {
    std::vector<bool> lit(columns ? window.width : window.height, false);
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            const uint8_t* px = window.at(x, y);
            if ((px[0] | px[1] | px[2]) != 0) {
                lit[columns ? x : y] = true;
            }
        }
    }
    return lit;
}

class FrameScaling : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl_.ok());
        drawIntoFrame(frame_);
    }

    Image scaledOnto(int width, int height) {
        Image window{width, height, scaleFrameForTests(width, height)};
        EXPECT_EQ(window.rgb.size(), static_cast<size_t>(width) * height * 3);
        return window;
    }

    GlTestContext gl_;
    Image frame_ = patternFrame();
};

} // namespace

TEST(FramePlacement, LargestFittingShapeCentredWithItsWholeFactor) {
    const PlacementCase cases[] = {
        // target        left bottom width height factor filterRest
        {640, 480, 0, 0, 640, 480, 1, false},       // the window as it opens
        {1280, 960, 0, 0, 1280, 960, 2, false},     // exactly twice
        {1440, 1080, 0, 0, 1440, 1080, 2, true},    // 2.25 times
        {1920, 1080, 240, 0, 1440, 1080, 2, true},  // a wide screen: bars left and right
        {1280, 720, 160, 0, 960, 720, 1, true},     // 1.5 times
        {800, 600, 0, 0, 800, 600, 1, true},        // 1.25 times
        {2560, 1440, 320, 0, 1920, 1440, 3, false}, // exactly three times, with bars
        {640, 960, 0, 240, 640, 480, 1, false},     // a tall window: bars above and below
        {1366, 768, 171, 0, 1024, 768, 1, true},    // the width does not divide evenly
        {1365, 768, 170, 0, 1024, 768, 1, true},    // an odd bar width: the extra column right
        {640, 961, 0, 240, 640, 480, 1, false},     // an odd bar height: the extra row on top
        {320, 240, 0, 0, 320, 240, 1, true},        // smaller than the frame
        {1, 1, 0, 0, 1, 0, 1, true},                // a degenerate window
    };
    for (const PlacementCase& c : cases) {
        std::string where = std::to_string(c.targetWidth) + "x" + std::to_string(c.targetHeight);
        FramePlacement p = placeFrame(kFrameWidth, kFrameHeight, c.targetWidth, c.targetHeight);
        EXPECT_EQ(p.left, c.left) << where;
        EXPECT_EQ(p.bottom, c.bottom) << where;
        EXPECT_EQ(p.width, c.width) << where;
        EXPECT_EQ(p.height, c.height) << where;
        EXPECT_EQ(p.wholeFactor, c.wholeFactor) << where;
        EXPECT_EQ(p.filterRest, c.filterRest) << where;
    }
    // A window of no size yet places nothing.
    FramePlacement none = placeFrame(kFrameWidth, kFrameHeight, 0, 0);
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);
}

TEST_F(FrameScaling, AtItsOwnSizeTheFrameIsCopiedUnchanged) {
    Image window = scaledOnto(640, 480);
    EXPECT_EQ(window.rgb, frame_.rgb);
}

TEST_F(FrameScaling, AtAWholeMultipleEveryPixelIsRepeatedExactly) {
    for (int factor : {2, 3}) {
        Image window = scaledOnto(640 * factor, 480 * factor);
        EXPECT_EQ(window.rgb, repeated(frame_, factor).rgb) << "factor " << factor;
    }
}

TEST_F(FrameScaling, BetweenWholeMultiplesPixelsAreRepeatedThenFilteredTheRestOfTheWay) {
    // 2.25 times: each pixel is repeated twice each way, and only that picture is filtered up the
    // last eighth, so a pixel's edge blurs over one window pixel instead of over two.
    Image window = scaledOnto(1440, 1080);
    FramePlacement p = placeFrame(640, 480, 1440, 1080);
    Difference sharp = compareWithStretched(window, p, repeated(frame_, 2), 2);
    EXPECT_LE(sharp.largest, 2);
    // Filtering the frame itself the whole way is a different picture.
    Difference blurred = compareWithStretched(window, p, frame_, 2);
    EXPECT_GT(blurred.over, static_cast<long>(p.width) * p.height);
}

TEST_F(FrameScaling, BarsAreBlackAndThePictureIsCentred) {
    // A wide screen at 2.25 times the frame's height.
    Image window = scaledOnto(1920, 1080);
    FramePlacement p = placeFrame(640, 480, 1920, 1080);
    ASSERT_EQ(p.left, 240);
    EXPECT_EQ(litBarPixels(window, p), 0);
    EXPECT_LE(compareWithStretched(window, p, repeated(frame_, 2), 2).largest, 2);

    // A tall window at the frame's own width: bars above and below, the picture untouched.
    Image tall = scaledOnto(640, 960);
    FramePlacement q = placeFrame(640, 480, 640, 960);
    EXPECT_EQ(litBarPixels(tall, q), 0);
    EXPECT_EQ(compareWithStretched(tall, q, frame_, 0).largest, 0);
}

TEST_F(FrameScaling, AnOddBarLeavesItsExtraPixelRightOrOnTop) {
    // 1365 x 768: the picture is 1024 wide, the 341 bar columns split 170 left and 171 right.
    std::vector<bool> columns = litLines(scaledOnto(1365, 768), true);
    EXPECT_FALSE(columns[169]);
    EXPECT_TRUE(columns[170]);
    EXPECT_TRUE(columns[1193]);
    EXPECT_FALSE(columns[1194]);
    // 640 x 961: the 481 bar rows split 240 below (rows count from the bottom) and 241 above.
    std::vector<bool> rows = litLines(scaledOnto(640, 961), false);
    EXPECT_FALSE(rows[239]);
    EXPECT_TRUE(rows[240]);
    EXPECT_TRUE(rows[719]);
    EXPECT_FALSE(rows[720]);
}

TEST_F(FrameScaling, BelowTwiceTheFrameAndBelowItsSizeTheFilterDoesItAll) {
    // 1.5 times (a 1280 x 720 screen) and half the size: no whole multiple above one fits.
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{320, 240}}) {
        Image window = scaledOnto(width, height);
        FramePlacement p = placeFrame(640, 480, width, height);
        EXPECT_EQ(litBarPixels(window, p), 0) << width;
        EXPECT_LE(compareWithStretched(window, p, frame_, 2).largest, 2) << width;
    }
}

TEST_F(FrameScaling, ScalingLeavesTheFrameAsItWas) {
    scaledOnto(1440, 1080);
    EXPECT_EQ(gl_.frame(), frame_.rgb);
}
