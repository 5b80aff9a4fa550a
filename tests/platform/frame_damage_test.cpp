// What changed between frames, told in rectangles of changed tiles, and the pixels of the scaled
// picture that a change can touch.
#include "platform/frame_damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>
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

    // Every changed pixel lies in one of the rectangles.
    static bool covers(const FrameDamage& damage, int x, int y) {
        for (int r = 0; r < damage.count; ++r) {
            const PixelRect& rect = damage.rects[r];
            if (x >= rect.x0 && x < rect.x1 && y >= rect.y0 && y < rect.y1) {
                return true;
            }
        }
        return false;
    }

    static std::vector<PixelRect> rectsOf(const FrameDamage& damage) {
        return {damage.rects, damage.rects + damage.count};
    }

    FrameHistory history_;
    std::vector<uint32_t> picture_ = std::vector<uint32_t>(kWidth * kHeight, 0xff000000);
};

TEST_F(FrameDamageTest, TheFirstFrameIsDamagedWholeAndAnUnchangedOneNowhere) {
    const FrameDamage first = take();
    ASSERT_EQ(first.count, 1);
    EXPECT_EQ(first.rects[0], (PixelRect{0, 0, kWidth, kHeight}));
    EXPECT_EQ(take().count, 0);
    forgetFrame(history_);
    EXPECT_EQ(take().rects[0], (PixelRect{0, 0, kWidth, kHeight}));
}

// Tiles are 32 pixels wide and 8 rows high, counted from the frame's lower-left corner.
TEST_F(FrameDamageTest, AChangeIsToldAsTheTilesItTouches) {
    take();
    set(0, 0, 1);
    EXPECT_EQ(rectsOf(take()), (std::vector<PixelRect>{{0, 0, 32, 8}}));

    // Two pixels in tiles that touch only at a corner: two tiles.
    set(639, 479, 2);
    set(600, 470, 2);
    EXPECT_EQ(rectsOf(take()),
              (std::vector<PixelRect>{{576, 464, 608, 472}, {608, 472, 640, 480}}));

    // A column of changes down several rows of tiles is one rectangle.
    for (int y = 200; y < 240; ++y) {
        set(100, y, static_cast<uint32_t>(y));
    }
    EXPECT_EQ(rectsOf(take()), (std::vector<PixelRect>{{96, 200, 128, 240}}));
}

// A marching frame around a table changes its four thin sides every frame: they are four
// rectangles, not the table they surround.
TEST_F(FrameDamageTest, AFramesSidesAreToldApartFromWhatTheySurround) {
    take();
    for (int x = 145; x < 495; ++x) {
        set(x, 20, 7);  // the bottom side, in the row of tiles 16..24
        set(x, 429, 7); // the top side, in the row of tiles 424..432
    }
    for (int y = 20; y < 430; ++y) {
        set(145, y, 7); // in the column of tiles 128..160
        set(494, y, 7); // in the column of tiles 480..512
    }
    const std::vector<PixelRect> expected = {
        {128, 16, 512, 24}, {128, 24, 160, 424}, {480, 24, 512, 424}, {128, 424, 512, 432}};
    EXPECT_EQ(rectsOf(take()), expected);
}

TEST_F(FrameDamageTest, ManyPlacesAreJoinedIntoFewRectanglesHoldingThemAll) {
    take();
    std::mt19937 random(11);
    std::vector<std::pair<int, int>> changed;
    for (int k = 0; k < 400; ++k) {
        const int x = static_cast<int>(random() % kWidth);
        const int y = static_cast<int>(random() % kHeight);
        set(x, y, 9 + static_cast<uint32_t>(k));
        changed.emplace_back(x, y);
    }
    const FrameDamage d = take();
    ASSERT_GE(d.count, 1);
    ASSERT_LE(d.count, kMostDamageRects);
    for (const auto& [x, y] : changed) {
        EXPECT_TRUE(covers(d, x, y)) << x << "," << y;
    }
    // A few places far apart stay apart.
    set(5, 5, 1);
    set(600, 5, 1);
    set(5, 470, 1);
    set(600, 470, 1);
    EXPECT_EQ(take().count, 4);
}

// One place too many: the two whose union wastes least (a tile between them) are joined, every
// other stays its own tile.
TEST_F(FrameDamageTest, ThePairJoinedIsTheOneThatWastesLeast) {
    take();
    std::vector<PixelRect> expected = {{0, 0, 32, 24}};
    set(16, 4, 1);  // the tile at 0..32 x 0..8
    set(16, 20, 1); // the tile at 0..32 x 16..24, one row of tiles above
    // Eleven more tiles, each at least two tiles from any other.
    const std::pair<int, int> others[] = {{3, 0},  {6, 0},  {9, 0},   {12, 0}, {15, 0}, {18, 0},
                                          {0, 30}, {9, 30}, {18, 30}, {0, 58}, {18, 58}};
    for (const auto& [tx, ty] : others) {
        set(tx * 32 + 16, ty * 8 + 4, 1);
        expected.push_back({tx * 32, ty * 8, tx * 32 + 32, ty * 8 + 8});
    }
    std::vector<PixelRect> seen = rectsOf(take());
    const auto byPlace = [](const PixelRect& a, const PixelRect& b) {
        return std::tie(a.y0, a.x0) < std::tie(b.y0, b.x0);
    };
    std::sort(seen.begin(), seen.end(), byPlace);
    std::sort(expected.begin(), expected.end(), byPlace);
    EXPECT_EQ(seen, expected);
}

TEST_F(FrameDamageTest, AFrameOfAnotherSizeIsDamagedWhole) {
    take();
    uint32_t* next = frameToTake(history_, 320, 240);
    std::fill(next, next + 320 * 240, 0xff000000);
    const FrameDamage d = takeFrame(history_);
    ASSERT_EQ(d.count, 1);
    EXPECT_EQ(d.rects[0], (PixelRect{0, 0, 320, 240}));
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
