/*
 * Checks the pixel access, the brush and both blurs on small inputs whose results can be worked
 * out by hand. The tests share the global titleImage and workImage, and the buffered blur uses
 * workImage as its buffer, so the fixture recreates the pair before each test. Most checks paint
 * with setPixel or fill, run one operation, and then compare single pixels, the list of lit pixels
 * or the raw bytes.
 */
#include "title/title_image.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr Colour3 kBlack = {0, 0, 0};
constexpr Colour3 kWhite = {255, 255, 255};

// A fresh pair of black 512 x 128 images for every test.
class TitleImageTest : public ::testing::Test {
  protected:
    void SetUp() override { createTitleImages(); }

    // Covers the image's frame too, which matters for the blurs because their targets are interior
    // pixels only.
    void fill(TitleImage& image, Colour3 colour) {
        for (int32_t y = 0; y < image.height; ++y) {
            for (int32_t x = 0; x < image.width; ++x) {
                setPixel(image, x, y, colour);
            }
        }
    }

    // Every pixel that is not black, as (x, y) pairs.
    std::vector<std::pair<int32_t, int32_t>> litPixels(const TitleImage& image) {
        std::vector<std::pair<int32_t, int32_t>> lit;
        // Columns form the outer loop, so pairs come out sorted by x and then y. Expected lists
        // are compared in order and must be written that way.
        for (int32_t x = 0; x < image.width; ++x) {
            for (int32_t y = 0; y < image.height; ++y) {
                if (getPixel(image, x, y) != kBlack) {
                    lit.emplace_back(x, y);
                }
            }
        }
        return lit;
    }
};

TEST_F(TitleImageTest, CreationMakesBothImagesBlackAtFullSizeAndReplacesOldContents) {
    // Both images are made white first, so a creation that only set the sizes would fail.
    fill(titleImage, kWhite);
    fill(workImage, kWhite);
    createTitleImages();
    for (const TitleImage* image : {&titleImage, &workImage}) {
        EXPECT_EQ(image->width, 512);
        EXPECT_EQ(image->height, 128);
        ASSERT_EQ(image->pixels.size(), 512u * 128u * 3u);
        EXPECT_EQ(litPixels(*image).size(), 0u);
    }
}

TEST_F(TitleImageTest, PixelsAreStoredRowByRowAsRedGreenBlue) {
    setPixel(titleImage, 3, 2, {10, 20, 30});
    // Pixel 2 x 512 + 3 = 1027, three bytes each, gives offset 3081.
    const size_t offset = (2 * 512 + 3) * 3;
    EXPECT_EQ(titleImage.pixels[offset], 10);
    EXPECT_EQ(titleImage.pixels[offset + 1], 20);
    EXPECT_EQ(titleImage.pixels[offset + 2], 30);
    EXPECT_EQ(getPixel(titleImage, 3, 2), (Colour3{10, 20, 30}));

    // The last pixel fills the last three bytes, which fixes the end of the layout as well as its
    // start.
    setPixel(titleImage, 511, 127, {1, 2, 3});
    EXPECT_EQ(titleImage.pixels[titleImage.pixels.size() - 3], 1);
    EXPECT_EQ(titleImage.pixels.back(), 3);
}

TEST_F(TitleImageTest, WritesOutsideTheImageAreDropped) {
    // Some of these would fall on a real pixel if only the byte offset were checked: (512, 0) has
    // the offset of (0, 1), and (-1, 127) that of (511, 126). Each coordinate therefore needs its
    // own range check.
    const std::pair<int32_t, int32_t> outside[] = {
        {512, 0}, {-1, 0}, {0, 128}, {0, -1}, {512, 127}, {-1, 127}, {100000, 5}, {5, -100000}};
    for (auto [x, y] : outside) {
        setPixel(titleImage, x, y, kWhite);
        EXPECT_EQ(litPixels(titleImage).size(), 0u) << x << ", " << y;
    }
}

TEST_F(TitleImageTest, RecordWithTooFewBytesIsNeverWrittenPastItsEnd) {
    TitleImage shortImage;
    shortImage.width = 512;
    shortImage.height = 128;
    // Twelve bytes hold four pixels, while the record claims 512 x 128.
    shortImage.pixels.assign(12, 0);
    setPixel(shortImage, 511, 127, kWhite);
    // This diamond includes (0, 0), whose bytes do exist, yet nothing may change: a record that is
    // too short is refused as a whole.
    stampBrush(shortImage, 1, 1, kWhite);
    blurInPlace(shortImage, 4);
    blurBuffered(shortImage, 8);
    EXPECT_EQ(shortImage.pixels, std::vector<uint8_t>(12, 0));
}

TEST_F(TitleImageTest, ClearImageBlacksOutEveryPixel) {
    fill(titleImage, {9, 8, 7});
    clearImage(titleImage);
    EXPECT_EQ(litPixels(titleImage).size(), 0u);
}

struct StampCase {
    int32_t x;
    int32_t y;
    std::vector<std::pair<int32_t, int32_t>> painted; // in column-then-row order
};

TEST_F(TitleImageTest, BrushPaintsTheDiamondClippedPixelByPixel) {
    // The diamond is the 13 pixels with |dx| + |dy| at most 2. A centre two pixels outside still
    // leaves one arm tip in the image, as at (-2, 40) and (300, 129); three outside leaves
    // nothing.
    const StampCase cases[] = {
        {0, 0, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 0}}},
        {511, 127, {{509, 127}, {510, 126}, {510, 127}, {511, 125}, {511, 126}, {511, 127}}},
        {-2, 40, {{0, 40}}},
        {-3, 40, {}},
        {300, 129, {{300, 127}}},
        {10,
         10,
         {{8, 10},
          {9, 9},
          {9, 10},
          {9, 11},
          {10, 8},
          {10, 9},
          {10, 10},
          {10, 11},
          {10, 12},
          {11, 9},
          {11, 10},
          {11, 11},
          {12, 10}}},
    };
    for (const StampCase& c : cases) {
        // Without this, the stamps of earlier cases would show up in the list.
        clearImage(titleImage);
        stampBrush(titleImage, c.x, c.y, {200, 100, 50});
        EXPECT_EQ(litPixels(titleImage), c.painted) << "stamp at " << c.x << ", " << c.y;
        for (auto [x, y] : c.painted) {
            EXPECT_EQ(getPixel(titleImage, x, y), (Colour3{200, 100, 50}));
        }
    }
}

TEST_F(TitleImageTest, BufferedBlurSpreadsALonePixelOverItsNeighboursOnly) {
    // Each neighbour sees one lit pixel among its eight, so it gets 255 / 8 = 31, 80 / 8 = 10 and
    // 8 / 8 = 1, rounded down. The centre turns black because a pixel is not part of its own sum.
    setPixel(titleImage, 10, 10, {255, 80, 8});
    blurBuffered(titleImage, 8);
    const std::vector<std::pair<int32_t, int32_t>> around = {{9, 9},   {9, 10}, {9, 11},  {10, 9},
                                                             {10, 11}, {11, 9}, {11, 10}, {11, 11}};
    EXPECT_EQ(litPixels(titleImage), around);
    for (auto [x, y] : around) {
        EXPECT_EQ(getPixel(titleImage, x, y), (Colour3{31, 10, 1}));
    }
    EXPECT_EQ(getPixel(titleImage, 10, 10), kBlack);
}

TEST_F(TitleImageTest, BufferedBlurOfWhiteKeepsTheInteriorAndBlacksTheFrameThenEatsInwards) {
    fill(titleImage, kWhite);
    blurBuffered(titleImage, 8);
    for (int32_t x = 0; x < 512; ++x) {
        EXPECT_EQ(getPixel(titleImage, x, 0), kBlack);
        EXPECT_EQ(getPixel(titleImage, x, 127), kBlack);
    }
    for (int32_t y = 0; y < 128; ++y) {
        EXPECT_EQ(getPixel(titleImage, 0, y), kBlack);
        EXPECT_EQ(getPixel(titleImage, 511, y), kBlack);
    }
    EXPECT_EQ(getPixel(titleImage, 1, 1), kWhite);
    EXPECT_EQ(getPixel(titleImage, 256, 64), kWhite);
    EXPECT_EQ(getPixel(titleImage, 510, 126), kWhite);

    // The black frame from the first pass now enters the sums. At (1, 1) five of the eight
    // neighbours are black, leaving 765 / 8 = 95; beside an edge three are, leaving 1275 / 8 =
    // 159. Pixel (2, 2) touches no frame pixel and stays white.
    blurBuffered(titleImage, 8);
    const struct {
        int32_t x, y;
        uint8_t value;
    } expected[] = {
        {1, 1, 95},   {510, 1, 95},   {1, 126, 95},    {510, 126, 95}, // corners: 3 x 255 / 8
        {1, 64, 159}, {510, 64, 159}, {64, 1, 159},    {64, 126, 159}, // edges: 5 x 255 / 8
        {2, 2, 255},  {256, 64, 255}, {509, 125, 255}, {0, 64, 0},     {64, 0, 0},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(getPixel(titleImage, e.x, e.y), (Colour3{e.value, e.value, e.value}))
            << e.x << ", " << e.y;
    }
}

TEST_F(TitleImageTest, InPlaceBlurUsesValuesAlreadyFilteredInThisPassColumnByColumn) {
    // An even grey makes the order visible: going row by row, (2, 1) would see only one filtered
    // neighbour and become 225, not 0.
    fill(titleImage, {100, 100, 100});
    blurInPlace(titleImage, 4);
    const struct {
        int32_t x, y;
        uint8_t value;
    } expected[] = {
        {1, 1, 200}, // 8 x 100 / 4
        {1, 2, 225}, // (7 x 100 + 200) / 4
        // Column 1 is done before (2, 1): 200 + 225 + 6 x 100 = 1025, / 4 = 256, kept as 0.
        {2, 1, 0},
        {0, 0, 100},
        {0, 64, 100},
        {511, 64, 100},
        {64, 127, 100},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(getPixel(titleImage, e.x, e.y), (Colour3{e.value, e.value, e.value}))
            << e.x << ", " << e.y;
    }
}

TEST_F(TitleImageTest, InPlaceBlurKeepsOnlyTheLowEightBitsOfTheQuotient) {
    fill(titleImage, kWhite);
    blurInPlace(titleImage, 4);
    EXPECT_EQ(getPixel(titleImage, 1, 1), (Colour3{254, 254, 254})); // 2040 / 4 = 510
    // Unlike the buffered blur, this one leaves the frame pixels as they were.
    EXPECT_EQ(getPixel(titleImage, 0, 0), kWhite);
    EXPECT_EQ(getPixel(titleImage, 511, 127), kWhite);
}

TEST_F(TitleImageTest, FiltersThatCannotActLeaveTheImageAsItWas) {
    fill(titleImage, {40, 50, 60});
    const std::vector<uint8_t> before = titleImage.pixels;
    // A divisor of zero or less must leave even the frame alone, so the buffered blur may not
    // blacken it before checking.
    for (int8_t divisor : {int8_t{0}, int8_t{-1}, int8_t{-128}}) {
        blurBuffered(titleImage, divisor);
        blurInPlace(titleImage, divisor);
        EXPECT_EQ(titleImage.pixels, before) << int{divisor};
    }

    // workImage is the buffer, so it cannot also be the source, nor serve another size.
    fill(workImage, {40, 50, 60});
    blurBuffered(workImage, 8);
    // The list taken from titleImage serves here too, as both images have the same size and fill.
    EXPECT_EQ(workImage.pixels, before);

    TitleImage small;
    small.width = 4;
    small.height = 4;
    small.pixels.assign(4 * 4 * 3, 77);
    blurBuffered(small, 8);
    EXPECT_EQ(small.pixels, std::vector<uint8_t>(48, 77));
}

TEST_F(TitleImageTest, ImagesTooNarrowOrLowHaveNoTargets) {
    // Targets run from 1 to width - 2 and from 1 to height - 2. A side of 2 gives the empty range
    // 1 to 0, so 3 x 3 is the smallest image with a target.
    for (auto [w, h] : {std::pair{2, 50}, std::pair{50, 2}, std::pair{1, 1}, std::pair{0, 0}}) {
        TitleImage thin;
        thin.width = w;
        thin.height = h;
        thin.pixels.assign(static_cast<size_t>(w) * h * 3, 255);
        const std::vector<uint8_t> before = thin.pixels;
        blurInPlace(thin, 4);
        EXPECT_EQ(thin.pixels, before) << w << " x " << h;
    }
}

} // namespace
