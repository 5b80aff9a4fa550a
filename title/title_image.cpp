#include "title/title_image.h"

#include <algorithm>
#include <array>
#include <cstddef>

TitleImage titleImage;
TitleImage workImage;

namespace {

// Bytes per pixel: red, green, blue.
constexpr int32_t kChannels = 3;

TitleImage makeBlackImage(int32_t width, int32_t height) {
    TitleImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height * kChannels, 0);
    return image;
}

size_t pixelOffset(const TitleImage& image, int32_t x, int32_t y) {
    return (static_cast<size_t>(y) * image.width + x) * kChannels;
}

// The pixel array can only hold the pixels its width and height promise when the record was
// made by this file; a hand-built record with fewer bytes must not be written past its end.
bool pixelsCoverImage(const TitleImage& image) {
    return image.width > 0 && image.height > 0 &&
           image.pixels.size() >= static_cast<size_t>(image.width) * image.height * kChannels;
}

// Largest sum of eight neighbours in one channel.
constexpr int32_t kMaxNeighbourSum = 8 * 255;

// Low 8 bits of sum / divisor for every possible neighbour sum. A sum of 1024 or more over 4
// wraps instead of saturating: that is the look of the in-place filter. Looking the quotient
// up spares three divisions per target.
using QuotientTable = std::array<uint8_t, kMaxNeighbourSum + 1>;

QuotientTable makeQuotientTable(int32_t divisor) {
    QuotientTable table{};
    for (int32_t sum = 0; sum <= kMaxNeighbourSum; ++sum) {
        table[sum] = static_cast<uint8_t>(sum / divisor);
    }
    return table;
}

// The filtered value of (x, y): its eight neighbours summed per channel, through the table.
[[gnu::always_inline]] inline Colour3 neighbourQuotient(const TitleImage& image, int32_t x,
                                                        int32_t y, const QuotientTable& quotient) {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    const auto add = [&](int32_t nx, int32_t ny) {
        const Colour3 c = getPixel(image, nx, ny);
        red += c.red;
        green += c.green;
        blue += c.blue;
    };
    add(x - 1, y);
    add(x + 1, y);
    add(x, y - 1);
    add(x, y + 1);
    add(x - 1, y + 1);
    add(x + 1, y + 1);
    add(x - 1, y - 1);
    add(x + 1, y - 1);
    return {quotient[red], quotient[green], quotient[blue]};
}

// Visits every pixel inside the one-pixel frame, column by column, each column upward.
template <typename Visit> void forEachFilterTarget(const TitleImage& image, Visit visit) {
    for (int32_t x = 1; x <= image.width - 2; ++x) {
        for (int32_t y = 1; y <= image.height - 2; ++y) {
            visit(x, y);
        }
    }
}

} // namespace

void createTitleImages() {
    titleImage = makeBlackImage(kTitleImageWidth, kTitleImageHeight);
    workImage = makeBlackImage(kTitleImageWidth, kTitleImageHeight);
}

void clearImage(TitleImage& image) {
    std::fill(image.pixels.begin(), image.pixels.end(), 0);
}

void setPixel(TitleImage& image, int32_t x, int32_t y, Colour3 colour) {
    if (x < 0 || x >= image.width || y < 0 || y >= image.height || !pixelsCoverImage(image)) {
        return;
    }
    uint8_t* p = image.pixels.data() + pixelOffset(image, x, y);
    p[0] = colour.red;
    p[1] = colour.green;
    p[2] = colour.blue;
}

Colour3 getPixel(const TitleImage& image, int32_t x, int32_t y) {
    const uint8_t* p = image.pixels.data() + pixelOffset(image, x, y);
    return {p[0], p[1], p[2]};
}

void stampBrush(TitleImage& image, int32_t x, int32_t y, Colour3 colour) {
    for (int32_t dx = -2; dx <= 2; ++dx) {
        setPixel(image, x + dx, y, colour);
    }
    for (int32_t dy = -2; dy <= 2; ++dy) {
        if (dy != 0) {
            setPixel(image, x, y + dy, colour);
        }
    }
    setPixel(image, x - 1, y - 1, colour);
    setPixel(image, x + 1, y - 1, colour);
    setPixel(image, x - 1, y + 1, colour);
    setPixel(image, x + 1, y + 1, colour);
}

void blurBuffered(TitleImage& image, int8_t divisor) {
    if (divisor < 1 || &image == &workImage || image.width != workImage.width ||
        image.height != workImage.height || !pixelsCoverImage(image) ||
        !pixelsCoverImage(workImage)) {
        return;
    }
    const QuotientTable quotient = makeQuotientTable(divisor);
    clearImage(workImage);
    forEachFilterTarget(image, [&](int32_t x, int32_t y) {
        setPixel(workImage, x, y, neighbourQuotient(image, x, y, quotient));
    });
    std::copy(workImage.pixels.begin(), workImage.pixels.end(), image.pixels.begin());
}

void blurInPlace(TitleImage& image, int8_t divisor) {
    if (divisor < 1 || !pixelsCoverImage(image)) {
        return;
    }
    const QuotientTable quotient = makeQuotientTable(divisor);
    forEachFilterTarget(image, [&](int32_t x, int32_t y) {
        setPixel(image, x, y, neighbourQuotient(image, x, y, quotient));
    });
}
