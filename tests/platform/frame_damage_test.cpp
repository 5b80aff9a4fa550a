// What changed between frames, told in bands of rows, and the pixels of the scaled picture that
// a change can touch.
#include "platform/frame_damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

class FrameDamageTest : public ::testing::Test {
  protected:
    // Takes the current picture as the next frame.
    FrameDamage take() {
        uint32_t* next = frameToTake(history_, kWidth, kHeight);
        std::copy(picture_.begin(), picture_.end(), next);
        return takeFrame(history_);
    }

    void set(int x, int y, uint32_t value) {
        picture_[static_cast<size_t>(y) * kWidth + x] = value;
    }

    // Every changed pixel lies in one of the bands.
    static bool covers(const FrameDamage& damage, int x, int y) {
        for (int b = 0; b < damage.count; ++b) {
            const PixelRect& r = damage.bands[b];
            if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) {
                return true;
            }
        }
        return false;
    }

    FrameHistory history_;
    std::vector<uint32_t> picture_ = std::vector<uint32_t>(kWidth * kHeight, 0xff000000);
};

TEST_F(FrameDamageTest, TheFirstFrameIsDamagedWholeAndAnUnchangedOneNowhere) {
    const FrameDamage first = take();
    ASSERT_EQ(first.count, 1);
    EXPECT_EQ(first.bands[0], (PixelRect{0, 0, kWidth, kHeight}));
    EXPECT_EQ(take().count, 0);
    forgetFrame(history_);
    EXPECT_EQ(take().bands[0], (PixelRect{0, 0, kWidth, kHeight}));
}

TEST_F(FrameDamageTest, ChangesAreToldAsTheRowsAndColumnsTheyTouch) {
    take();
    set(0, 0, 1);
    FrameDamage d = take();
    ASSERT_EQ(d.count, 1);
    EXPECT_EQ(d.bands[0], (PixelRect{0, 0, 1, 1}));

    set(639, 479, 2);
    set(600, 470, 2);
    d = take();
    ASSERT_EQ(d.count, 1);
    EXPECT_EQ(d.bands[0], (PixelRect{600, 470, 640, 480}));

    // Rows with 16 unchanged rows between them are one band; with 17, two.
    set(100, 200, 3);
    set(300, 217, 3);
    set(50, 235, 3);
    d = take();
    ASSERT_EQ(d.count, 2);
    EXPECT_EQ(d.bands[0], (PixelRect{100, 200, 301, 218}));
    EXPECT_EQ(d.bands[1], (PixelRect{50, 235, 51, 236}));
}

TEST_F(FrameDamageTest, ManyPlacesAreJoinedIntoFourBandsHoldingThemAll) {
    take();
    const int rows[] = {3, 60, 90, 200, 220, 400, 470};
    for (int k = 0; k < 7; ++k) {
        set(10 + 80 * k, rows[k], 5);
    }
    const FrameDamage d = take();
    ASSERT_EQ(d.count, kMostDamageBands);
    for (int k = 0; k < 7; ++k) {
        EXPECT_TRUE(covers(d, 10 + 80 * k, rows[k])) << k;
    }
    for (int b = 1; b < d.count; ++b) {
        EXPECT_GE(d.bands[b].y0, d.bands[b - 1].y1) << "bands run bottom to top, apart";
    }
}

TEST_F(FrameDamageTest, AFrameOfAnotherSizeIsDamagedWhole) {
    take();
    uint32_t* next = frameToTake(history_, 320, 240);
    std::fill(next, next + 320 * 240, 0xff000000);
    const FrameDamage d = takeFrame(history_);
    ASSERT_EQ(d.count, 1);
    EXPECT_EQ(d.bands[0], (PixelRect{0, 0, 320, 240}));
}

// The target pixels along one axis whose colour a source pixel in [s0, s1) can reach, worked out
// pixel by pixel: a target pixel's centre maps back to u = (x + 0.5 - start) * source / placed
// source pixels; it takes the pixel under u (nearest), or the two nearest centres with weights
// that rounding may take from a third when u lies a hair from a pixel centre (linear).
std::pair<int, int> reachedSpan(int s0, int s1, int source, int start, int placed, bool linear) {
    int first = -1;
    int last = -1;
    for (int x = start; x < start + placed; ++x) {
        const double u = (x + 0.5 - start) * source / placed;
        int lo = static_cast<int>(std::floor(u));
        int hi = lo;
        if (linear) {
            lo = static_cast<int>(std::floor(u - 0.5 - 1e-6));
            hi = static_cast<int>(std::floor(u - 0.5 + 1e-6)) + 1;
        }
        if (hi >= s0 && lo < s1) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return {first, last + 1};
}

TEST(ScaledRect, HoldsEveryPixelAChangeCanReachAndLittleMore) {
    const struct {
        int width;
        int height;
    } targets[] = {{1280, 720}, {1920, 1080}, {1280, 960},  {640, 480}, {801, 603},
                   {700, 900},  {1500, 1050}, {2560, 1440}, {1366, 768}};
    std::mt19937 random(3);
    for (const auto& t : targets) {
        const FramePlacement p = placeFrame(kWidth, kHeight, t.width, t.height);
        const int factor = p.filterRest ? p.wholeFactor : 1;
        for (int k = 0; k < 200; ++k) {
            const int x0 = static_cast<int>(random() % kWidth);
            const int y0 = static_cast<int>(random() % kHeight);
            const PixelRect part{x0, y0, x0 + 1 + static_cast<int>(random() % 3),
                                 y0 + 1 + static_cast<int>(random() % 3)};
            const PixelRect r = scaledRectOf(part, p, kWidth, kHeight);
            const auto [ex0, ex1] =
                reachedSpan(part.x0 * factor, std::min(part.x1, kWidth) * factor, kWidth * factor,
                            p.left, p.width, p.filterRest);
            const auto [ey0, ey1] =
                reachedSpan(part.y0 * factor, std::min(part.y1, kHeight) * factor, kHeight * factor,
                            p.bottom, p.height, p.filterRest);
            SCOPED_TRACE(::testing::Message()
                         << t.width << " x " << t.height << ", part " << part.x0 << "," << part.y0);
            EXPECT_LE(r.x0, ex0);
            EXPECT_GE(r.x1, ex1);
            EXPECT_LE(r.y0, ey0);
            EXPECT_GE(r.y1, ey1);
            // Not much more: a pixel of rounding each way.
            EXPECT_GE(r.x0, ex0 - 2);
            EXPECT_LE(r.x1, ex1 + 2);
            EXPECT_GE(r.y0, ey0 - 2);
            EXPECT_LE(r.y1, ey1 + 2);
            // Never beyond the placed frame: the bars are not drawn again.
            EXPECT_GE(r.x0, p.left);
            EXPECT_LE(r.x1, p.left + p.width);
            EXPECT_GE(r.y0, p.bottom);
            EXPECT_LE(r.y1, p.bottom + p.height);
        }
    }
}

TEST(ScaledRect, HandWorkedPlaces) {
    // 1280 x 720: filtered 1.5 times onto 960 x 720 from x 160. Frame pixel 0 reaches target
    // pixels 160..161 (the centres of 162 and on map past 1.0); with a pixel of rounding, up to
    // 162.
    const FramePlacement wide = placeFrame(kWidth, kHeight, 1280, 720);
    EXPECT_EQ(scaledRectOf({0, 0, 1, 1}, wide, kWidth, kHeight), (PixelRect{160, 0, 163, 3}));
    // 1280 x 960: exactly doubled, no filtering: frame pixel 10 is target pixels 20 and 21, with a
    // pixel of rounding each way.
    const FramePlacement doubled = placeFrame(kWidth, kHeight, 1280, 960);
    EXPECT_EQ(scaledRectOf({10, 10, 11, 11}, doubled, kWidth, kHeight),
              (PixelRect{19, 19, 23, 23}));
    EXPECT_EQ(enlargedRectOf({10, 20, 11, 22}, 3), (PixelRect{30, 60, 33, 66}));
    EXPECT_TRUE(scaledRectOf({}, wide, kWidth, kHeight).empty());
}

} // namespace
