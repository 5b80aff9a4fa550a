// Both blurs against a pixel-by-pixel model of them on noisy images of several sizes.
#include "title/title_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Low 8 bits of the per-channel sum of the eight neighbours of (x, y) over divisor.
Colour3 modelQuotient(const TitleImage& image, int32_t x, int32_t y, int32_t divisor) {
    int32_t sum[3] = {0, 0, 0};
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) {
                continue;
            }
            const Colour3 c = getPixel(image, x + dx, y + dy);
            sum[0] += c.red;
            sum[1] += c.green;
            sum[2] += c.blue;
        }
    }
    return {static_cast<uint8_t>(sum[0] / divisor), static_cast<uint8_t>(sum[1] / divisor),
            static_cast<uint8_t>(sum[2] / divisor)};
}

// The buffered blur as its contract reads: every target from the unfiltered image, frame black.
TitleImage modelBuffered(const TitleImage& image, int32_t divisor) {
    TitleImage out = image;
    std::fill(out.pixels.begin(), out.pixels.end(), 0);
    for (int32_t x = 1; x <= image.width - 2; ++x) {
        for (int32_t y = 1; y <= image.height - 2; ++y) {
            setPixel(out, x, y, modelQuotient(image, x, y, divisor));
        }
    }
    return out;
}

// The in-place blur: column by column from the left, each column upward, writing as it goes.
TitleImage modelInPlace(const TitleImage& image, int32_t divisor) {
    TitleImage out = image;
    for (int32_t x = 1; x <= image.width - 2; ++x) {
        for (int32_t y = 1; y <= image.height - 2; ++y) {
            setPixel(out, x, y, modelQuotient(out, x, y, divisor));
        }
    }
    return out;
}

// Bytes from a fixed linear congruential sequence, bright enough for sums to wrap.
void fillNoise(TitleImage& image, uint32_t seed) {
    for (uint8_t& b : image.pixels) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 23);
    }
}

TitleImage noisyImage(int32_t width, int32_t height, uint32_t seed) {
    TitleImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height * 3, 0);
    fillNoise(image, seed);
    return image;
}

constexpr int8_t kDivisors[] = {1, 2, 3, 4, 7, 8, 127};

TEST(TitleBlurModel, BufferedBlurMatchesTheModelForEveryDivisor) {
    createTitleImages();
    for (int8_t divisor : kDivisors) {
        fillNoise(titleImage, 17u + static_cast<uint32_t>(divisor));
        const TitleImage expected = modelBuffered(titleImage, divisor);
        blurBuffered(titleImage, divisor);
        EXPECT_EQ(titleImage.pixels, expected.pixels) << "divisor " << int{divisor};
    }
}

TEST(TitleBlurModel, InPlaceBlurMatchesTheModelForEveryDivisorAndSize) {
    const std::pair<int32_t, int32_t> sizes[] = {{512, 128}, {3, 3}, {5, 9}, {9, 5}, {64, 3}};
    for (auto [w, h] : sizes) {
        for (int8_t divisor : kDivisors) {
            TitleImage image = noisyImage(w, h, static_cast<uint32_t>(w * 31 + h + divisor));
            const TitleImage expected = modelInPlace(image, divisor);
            blurInPlace(image, divisor);
            EXPECT_EQ(image.pixels, expected.pixels)
                << w << " x " << h << ", divisor " << int{divisor};
        }
    }
}

} // namespace
