// The frame scaled on the CPU for the window: a hand-worked filtered picture, exact copies and
// repeats, the sharp filtering against a model of repeating and then stretching, black bars, and
// parts of the picture that come out as the whole picture has them and touch nothing else.
#include "platform/picture_scaling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kUntouched = 0x12345678u;

// A frame pixel as glReadPixels gives GL_RGBA bytes, read as a little-endian word.
uint32_t rgba(int r, int g, int b) {
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b) << 16 | 0xFF000000u;
}

// A frame where every pixel has its own colour, with hard edges everywhere.
std::vector<uint32_t> patternFrame(int width, int height) {
    std::vector<uint32_t> frame(static_cast<size_t>(width) * height);
    uint32_t state = 777;
    for (uint32_t& p : frame) {
        state = state * 1103515245u + 12345u;
        p = (state >> 8) | 0xFF000000u;
    }
    return frame;
}

int channelOf(uint32_t picturePixel, int c) { // c: 0 red, 1 green, 2 blue
    return static_cast<int>((picturePixel >> (16 - 8 * c)) & 0xFF);
}
int frameChannel(uint32_t framePixel, int c) {
    return static_cast<int>((framePixel >> (8 * c)) & 0xFF);
}

struct Scaled {
    PictureScaling scaling;
    std::vector<uint32_t> picture; // rows from the top
    int width = 0;
    int height = 0;

    uint32_t at(int x, int yFromBottom) const {
        return picture[static_cast<size_t>(height - 1 - yFromBottom) * width + x];
    }
};

Scaled scaledWhole(const std::vector<uint32_t>& frame, int fw, int fh, int width, int height) {
    Scaled s;
    s.width = width;
    s.height = height;
    s.picture.assign(static_cast<size_t>(width) * height, kUntouched);
    prepareScaling(s.scaling, fw, fh, width, height);
    scalePictureRect(s.scaling, frame.data(), s.picture.data(), width, {0, 0, width, height});
    return s;
}

// Channel c of the frame repeated `factor` times and stretched linearly over the placement, at
// placed pixel (x, y): the pixel's centre between the four nearest repeated pixels' centres.
double modelSample(const std::vector<uint32_t>& frame, int fw, int fh, int factor,
                   const FramePlacement& p, int x, int y, int c) {
    const int ew = fw * factor;
    const int eh = fh * factor;
    const double u = (x + 0.5) * ew / p.width - 0.5;
    const double v = (y + 0.5) * eh / p.height - 0.5;
    const int x0 = static_cast<int>(std::floor(u));
    const int y0 = static_cast<int>(std::floor(v));
    const double fx = u - x0;
    const double fy = v - y0;
    auto texel = [&](int tx, int ty) {
        tx = std::clamp(tx, 0, ew - 1) / factor;
        ty = std::clamp(ty, 0, eh - 1) / factor;
        return static_cast<double>(frameChannel(frame[static_cast<size_t>(ty) * fw + tx], c));
    };
    return (1 - fy) * ((1 - fx) * texel(x0, y0) + fx * texel(x0 + 1, y0)) +
           fy * ((1 - fx) * texel(x0, y0 + 1) + fx * texel(x0 + 1, y0 + 1));
}

} // namespace

TEST(PictureScaling, ATwoByTwoFrameOnThreeByThreeMixesItsMiddle) {
    // Rows from the bottom: (0, 0, 0) (200, 0, 0) / (100, 0, 0) (50, 0, 0). On 3 x 3 the outer
    // pixels take their corner; the middle column mixes its row's two halves, the middle row the
    // rows below and above: bottom 100, top 75, the very middle (100 + 75) / 2 = 87.5, rounded up.
    const std::vector<uint32_t> frame = {rgba(0, 0, 0), rgba(200, 0, 0), rgba(100, 0, 0),
                                         rgba(50, 0, 0)};
    Scaled s = scaledWhole(frame, 2, 2, 3, 3);
    const int want[3][3] = {{0, 100, 200}, {50, 88, 125}, {100, 75, 50}}; // rows from the bottom
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(s.at(x, y), 0xFF000000u | static_cast<uint32_t>(want[y][x]) << 16)
                << "(" << x << ", " << y << ")";
        }
    }
}

TEST(PictureScaling, AtItsOwnSizeAndAtWholeMultiplesPixelsAreCopiedExactly) {
    const std::vector<uint32_t> frame = patternFrame(64, 48);
    for (int factor : {1, 2, 3}) {
        Scaled s = scaledWhole(frame, 64, 48, 64 * factor, 48 * factor);
        long wrong = 0;
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                const uint32_t f = frame[static_cast<size_t>(y / factor) * 64 + x / factor];
                for (int c = 0; c < 3; ++c) {
                    wrong += channelOf(s.at(x, y), c) != frameChannel(f, c) ? 1 : 0;
                }
                wrong += (s.at(x, y) >> 24) != 0xFF ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "factor " << factor;
    }
}

TEST(PictureScaling, BetweenMultiplesTheRepeatedPixelsAreFilteredTheRestOfTheWay) {
    // 2.25 times (1440 x 1080 from 640 x 480, here a tenth each way and at full size), 1.5 times
    // (1280 x 720) and a size between: within a step of the model; the frame stretched without
    // repeating first is another picture.
    struct Case {
        int fw, fh, width, height;
    };
    for (const Case& k : {Case{64, 48, 144, 108}, Case{640, 480, 1440, 1080},
                          Case{640, 480, 960, 720}, Case{64, 48, 100, 75}}) {
        const std::vector<uint32_t> frame = patternFrame(k.fw, k.fh);
        Scaled s = scaledWhole(frame, k.fw, k.fh, k.width, k.height);
        const FramePlacement& p = s.scaling.placement;
        const int factor = p.wholeFactor;
        int largest = 0;
        long offUnrepeated = 0;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                const uint32_t got = s.at(p.left + x, p.bottom + y);
                for (int c = 0; c < 3; ++c) {
                    const double want = modelSample(frame, k.fw, k.fh, factor, p, x, y, c);
                    largest = std::max(largest, static_cast<int>(std::lround(
                                                    std::fabs(channelOf(got, c) - want))));
                    const double stretched = modelSample(frame, k.fw, k.fh, 1, p, x, y, c);
                    offUnrepeated += std::fabs(channelOf(got, c) - stretched) > 2 ? 1 : 0;
                }
            }
        }
        EXPECT_LE(largest, 1) << k.width << " x " << k.height;
        if (factor > 1) {
            EXPECT_GT(offUnrepeated, static_cast<long>(p.width) * p.height) << k.width;
        }
    }
}

TEST(PictureScaling, BarsAreBlackAndThePictureCentred) {
    // 1920 x 1080: 240 columns of bar each side; 640 x 961: 240 rows below, 241 above.
    const std::vector<uint32_t> frame(static_cast<size_t>(640) * 480, rgba(255, 255, 255));
    struct Case {
        int width, height, left, bottom, placedWidth, placedHeight;
    };
    for (const Case& k : {Case{1920, 1080, 240, 0, 1440, 1080}, Case{640, 961, 0, 240, 640, 480},
                          Case{1365, 768, 170, 0, 1024, 768}}) {
        Scaled s = scaledWhole(frame, 640, 480, k.width, k.height);
        long wrong = 0;
        for (int y = 0; y < k.height; ++y) {
            for (int x = 0; x < k.width; ++x) {
                const bool inside = x >= k.left && x < k.left + k.placedWidth && y >= k.bottom &&
                                    y < k.bottom + k.placedHeight;
                wrong += s.at(x, y) != (inside ? 0xFFFFFFFFu : kBlack) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << k.width << " x " << k.height;
    }
}

TEST(PictureScaling, APartComesOutAsInTheWholePictureAndTouchesNothingElse) {
    const std::vector<uint32_t> frame = patternFrame(640, 480);
    const int width = 1920;
    const int height = 1080;
    const Scaled whole = scaledWhole(frame, 640, 480, width, height);
    // Inside the picture, across its left edge into the bar, at the window's corners, and partly
    // off the window.
    const PixelRect parts[] = {{700, 300, 941, 517},
                               {100, 50, 300, 90},
                               {0, 0, 5, 5},
                               {1900, 1070, 1920, 1080},
                               {1800, -20, 2000, 40}};
    for (const PixelRect& part : parts) {
        Scaled s;
        s.width = width;
        s.height = height;
        s.picture.assign(static_cast<size_t>(width) * height, kUntouched);
        prepareScaling(s.scaling, 640, 480, width, height);
        scalePictureRect(s.scaling, frame.data(), s.picture.data(), width, part);
        long wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool inside = x >= part.x0 && x < part.x1 && y >= part.y0 && y < part.y1;
                wrong += s.at(x, y) != (inside ? whole.at(x, y) : kUntouched) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << part.x0 << "," << part.y0 << " - " << part.x1 << "," << part.y1;
    }
}
