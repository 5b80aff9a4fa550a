#include "title/title_paint.h"

#include "platform/clock.h"
#include "state/font.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr Colour3 kBlack = {0, 0, 0};

// A stand-in font: each test lights exactly the glyph pixels it needs, so every stamp's centre
// and colour can be worked out by hand. The real table and clock come back afterwards.
class TitlePaintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedGlyphs_ = glyphTable;
        glyphTable = GlyphTable{};
        createTitleImages();
        setFakeClock(1000);
    }
    void TearDown() override {
        glyphTable = savedGlyphs_;
        clearFakeClock();
    }

    static void defineGlyph(char code, uint8_t width,
                            std::initializer_list<std::pair<int, int>> lit) {
        GlyphEntry& glyph = glyphTable.glyphs[static_cast<uint8_t>(code)];
        glyph.width = width;
        for (auto [column, row] : lit) {
            glyph.pixels[column * 16 + row] = 1;
        }
    }

    // Centres of the stamps in the image: pixels whose four arm tips are painted too. Only valid
    // while stamps are far enough apart not to touch, as in these tests.
    static std::vector<std::pair<int32_t, int32_t>> stampCentres(const TitleImage& image) {
        std::vector<std::pair<int32_t, int32_t>> centres;
        for (int32_t x = 2; x < image.width - 2; ++x) {
            for (int32_t y = 2; y < image.height - 2; ++y) {
                if (getPixel(image, x, y) != kBlack && getPixel(image, x - 2, y) != kBlack &&
                    getPixel(image, x + 2, y) != kBlack && getPixel(image, x, y - 2) != kBlack &&
                    getPixel(image, x, y + 2) != kBlack) {
                    centres.emplace_back(x, y);
                }
            }
        }
        return centres;
    }

    static size_t paintedCount(const TitleImage& image) {
        size_t count = 0;
        for (int32_t x = 0; x < image.width; ++x) {
            for (int32_t y = 0; y < image.height; ++y) {
                count += getPixel(image, x, y) != kBlack ? 1 : 0;
            }
        }
        return count;
    }

  private:
    GlyphTable savedGlyphs_;
};

struct PlacementCase {
    uint8_t width;     // of the only glyph
    int column;        // j
    int row;           // k
    int32_t expectedX; // truncate(truncate(j * 512 / width) + 8)
    int32_t expectedY; // 20 + truncate(k * 6.125) while the wave stands still
};

TEST_F(TitlePaintTest, StillWavePlacesEveryStampAtItsStretchedGlyphPosition) {
    const PlacementCase cases[] = {
        {8, 0, 0, 8, 20},   {8, 1, 3, 72, 38},    {8, 7, 15, 456, 111}, {8, 2, 1, 136, 26},
        {7, 3, 8, 227, 69}, {12, 11, 2, 477, 32}, {16, 15, 4, 488, 44},
    };
    for (const PlacementCase& c : cases) {
        glyphTable = GlyphTable{};
        defineGlyph('A', c.width, {{c.column, c.row}});
        clearImage(titleImage);
        paintTitleText(titleImage, 0, 0, "A", 0);
        const std::vector<std::pair<int32_t, int32_t>> expected = {{c.expectedX, c.expectedY}};
        EXPECT_EQ(stampCentres(titleImage), expected)
            << "width " << int{c.width} << " column " << c.column << " row " << c.row;
        EXPECT_EQ(paintedCount(titleImage), 13u);
    }
}

TEST_F(TitlePaintTest, PenAdvancesByTheStretchedWidthOfEachGlyph) {
    defineGlyph('A', 8, {{0, 0}});
    defineGlyph('B', 8, {{1, 5}});
    paintTitleText(titleImage, 0, 0, "AB", 0);
    // Text width 16: sx = 32, so B starts at 8 + 8 x 32 = 264.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{8, 20}, {264 + 32, 20 + 30}};
    EXPECT_EQ(stampCentres(titleImage), expected);
}

TEST_F(TitlePaintTest, OriginShiftsStampsAndRedAndBlue) {
    defineGlyph('A', 8, {{1, 3}});
    paintTitleText(titleImage, 20, 5, "A", 0);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{92, 43}};
    ASSERT_EQ(stampCentres(titleImage), expected);
    // red 1000/8 + 20 + 1 + 64 + 8, green 1000/13 + 1 + 18.375, blue 1000/5 + 20 + 1 + 64 + 8.
    EXPECT_EQ(getPixel(titleImage, 92, 43), (Colour3{218, 95, 293 - 256}));
}

TEST_F(TitlePaintTest, ColoursFollowTheClockThePositionAndWrapAtEightBits) {
    defineGlyph('A', 8, {{1, 3}});
    const struct {
        int32_t clock;
        Colour3 colour;
    } cases[] = {
        // red t/8 + 1 + 64 + 8, green t/13 + 1 + 18.375 truncated, blue t/5 + 1 + 64 + 8.
        {0, {73, 19, 73}},
        {1000, {198, 95, 273 - 256}},
        {7, {73, 19, 74}},
        {13, {74, 20, 75}},
        {20000, {(2500 + 73) % 256, (1538 + 19) % 256, (4000 + 73) % 256}},
    };
    for (const auto& c : cases) {
        setFakeClock(c.clock);
        clearImage(titleImage);
        paintTitleText(titleImage, 0, 0, "A", 0);
        EXPECT_EQ(getPixel(titleImage, 72, 38), c.colour) << "clock " << c.clock;
        EXPECT_EQ(getPixel(titleImage, 70, 38), c.colour) << "the whole stamp has one colour";
    }
}

TEST_F(TitlePaintTest, MovingWaveLiftsStampsByTheSineOfClockAndColumn) {
    defineGlyph('A', 8, {{0, 0}});
    // Fastest wave: phase = t / 200 + 8 x 0.0125 for the first column.
    const struct {
        int32_t clock;
        int8_t speed;
        int32_t y;
    } cases[] = {
        {294, 3, 29},  // phase 1.57: just under the crest, 29.99999 truncates to 29
        {922, 3, 10},  // phase 4.71: the trough
        {0, 3, 20},    // phase 0.1: 20.998
        {882, 1, 29},  // slowest wave: 882 / 600 + 0.1 = 1.57
        {588, 2, 29},  // medium wave: 588 / 400 + 0.1 = 1.57
        {1551, 3, 29}, // one full turn past the crest, wrapped by subtraction
        {294, 0, 20},  // speed 0 never moves
    };
    for (const auto& c : cases) {
        setFakeClock(c.clock);
        clearImage(titleImage);
        paintTitleText(titleImage, 0, 0, "A", c.speed);
        const std::vector<std::pair<int32_t, int32_t>> expected = {{8, c.y}};
        EXPECT_EQ(stampCentres(titleImage), expected)
            << "clock " << c.clock << " speed " << int{c.speed};
    }
}

TEST_F(TitlePaintTest, WaveStaysInItsBandAfterHoursOfRunning) {
    defineGlyph('A', 8, {{0, 0}, {4, 0}});
    for (int32_t clock : {3600000, 36000000, 123456789}) {
        setFakeClock(clock);
        clearImage(titleImage);
        paintTitleText(titleImage, 0, 0, "A", 3);
        for (auto [x, y] : stampCentres(titleImage)) {
            EXPECT_GE(y, 10) << clock;
            EXPECT_LE(y, 30) << clock;
        }
        EXPECT_EQ(stampCentres(titleImage).size(), 2u) << clock;
    }
}

TEST_F(TitlePaintTest, SpeedsOutsideTheOptionRangePaintAStillTitle) {
    defineGlyph('A', 8, {{0, 0}});
    setFakeClock(294);
    for (int8_t speed : {int8_t{4}, int8_t{5}, int8_t{-1}, int8_t{127}}) {
        clearImage(titleImage);
        paintTitleText(titleImage, 0, 0, "A", speed);
        const std::vector<std::pair<int32_t, int32_t>> expected = {{8, 20}};
        EXPECT_EQ(stampCentres(titleImage), expected) << int{speed};
    }
}

TEST_F(TitlePaintTest, TextsWithoutWidthPaintNothing) {
    defineGlyph('A', 0, {{0, 0}});
    for (const char* text : {static_cast<const char*>(nullptr), "", "A", "AAA"}) {
        paintTitleText(titleImage, 0, 0, text, 2);
        EXPECT_EQ(paintedCount(titleImage), 0u);
    }
}

TEST_F(TitlePaintTest, SpacingColumnPastTheLastInkColumnIsBlank) {
    // Ink in column 15 makes the glyph 17 wide; column 16 has no ink of its own and must not
    // pick up the next glyph's bytes.
    defineGlyph('A', 17, {{15, 2}});
    defineGlyph('B', 1, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}});
    paintTitleText(titleImage, 0, 0, "A", 0);
    // sx = 512 / 17: column 15 lands at truncate(451.76) + 8.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{459, 32}};
    EXPECT_EQ(stampCentres(titleImage), expected);
    EXPECT_EQ(paintedCount(titleImage), 13u);
}

TEST_F(TitlePaintTest, StampsPastTheRightEdgeAreClipped) {
    defineGlyph('A', 1, {{0, 0}});
    defineGlyph('B', 1, {{0, 0}});
    paintTitleText(titleImage, 0, 0, "AB", 0);
    // sx = 256: A at 8, B at 8 + 256.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{8, 20}, {264, 20}};
    EXPECT_EQ(stampCentres(titleImage), expected);

    clearImage(titleImage);
    defineGlyph('C', 2, {{1, 0}});
    paintTitleText(titleImage, 0, 0, "C", 0);
    // Column 1 sits at 256 + 8; moved right by 250 the whole diamond lies past column 511.
    EXPECT_EQ(paintedCount(titleImage), 13u);
    clearImage(titleImage);
    paintTitleText(titleImage, 250, 0, "C", 0);
    EXPECT_EQ(paintedCount(titleImage), 0u);
}

} // namespace
