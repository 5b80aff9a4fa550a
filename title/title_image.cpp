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

// The power of two the divisor is, or -1. Such a quotient is a shift, which the compiler does
// many bytes at a time, where a table is read one byte at a time; the game's divisors are 4
// and 8.
int32_t shiftOfDivisor(int32_t divisor) {
    for (int32_t shift = 0; shift < 8; ++shift) {
        if (divisor == 1 << shift) {
            return shift;
        }
    }
    return -1;
}

size_t rowBytes(const TitleImage& image) {
    return static_cast<size_t>(image.width) * kChannels;
}

// Bytes of a row whose neighbour sums are gathered at once: a stretch short enough for the
// stack and long enough for the compiler to add many bytes per instruction.
constexpr size_t kSumStretch = 384;

// Writes the buffered quotients of bytes [first, last) of one row: out from the rows below, at
// and above it in the unfiltered image. The sums come first, without the table in the way, so
// that they can be added many bytes at a time.
void blurRowStretch(const uint8_t* below, const uint8_t* row, const uint8_t* above, uint8_t* out,
                    size_t first, size_t last, int32_t shift, const QuotientTable& quotient) {
    uint16_t sums[kSumStretch];
    const size_t n = last - first;
    for (size_t k = 0; k < n; ++k) {
        const size_t i = first + k;
        sums[k] = static_cast<uint16_t>(below[i - kChannels] + below[i] + below[i + kChannels] +
                                        row[i - kChannels] + row[i + kChannels] +
                                        above[i - kChannels] + above[i] + above[i + kChannels]);
    }
    if (shift >= 0) {
        for (size_t k = 0; k < n; ++k) {
            out[first + k] = static_cast<uint8_t>(sums[k] >> shift);
        }
        return;
    }
    for (size_t k = 0; k < n; ++k) {
        out[first + k] = quotient[sums[k]];
    }
}

} // namespace

void createTitleImages() {
    titleImage = makeBlackImage(kTitleImageWidth, kTitleImageHeight);
    workImage = makeBlackImage(kTitleImageWidth, kTitleImageHeight);
}

void ensureTitleImages() {
    const auto fullSize = [](const TitleImage& image) {
        return image.width == kTitleImageWidth && image.height == kTitleImageHeight &&
               image.pixels.size() ==
                   static_cast<size_t>(kTitleImageWidth) * kTitleImageHeight * kChannels;
    };
    if (!fullSize(titleImage) || !fullSize(workImage)) {
        createTitleImages();
    }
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
    const int32_t shift = shiftOfDivisor(divisor);
    clearImage(workImage);
    // Only the unfiltered image is read, so the targets can be visited in memory order, row by
    // row, which is many times faster than column by column.
    const size_t stride = rowBytes(image);
    const size_t lastTarget = stride - kChannels; // the right-hand frame pixel
    for (int32_t y = 1; y <= image.height - 2; ++y) {
        const uint8_t* row = image.pixels.data() + static_cast<size_t>(y) * stride;
        uint8_t* out = workImage.pixels.data() + static_cast<size_t>(y) * stride;
        for (size_t first = kChannels; first < lastTarget; first += kSumStretch) {
            blurRowStretch(row - stride, row, row + stride, out, first,
                           std::min(first + kSumStretch, lastTarget), shift, quotient);
        }
    }
    std::copy(workImage.pixels.begin(), workImage.pixels.end(), image.pixels.begin());
}

void blurInPlace(TitleImage& image, int8_t divisor) {
    // Without a pixel inside the frame there is nothing to filter.
    if (divisor < 1 || !pixelsCoverImage(image) || image.width < 3 || image.height < 3) {
        return;
    }
    const QuotientTable quotient = makeQuotientTable(divisor);
    const int32_t shift = shiftOfDivisor(divisor);
    const auto stride = static_cast<ptrdiff_t>(rowBytes(image));
    for (int32_t x = 1; x <= image.width - 2; ++x) {
        uint8_t* p = image.pixels.data() + stride + static_cast<size_t>(x) * kChannels;
        // The pixel below the target, which is always final: first the frame, then the value
        // just written. Kept here, the next target need not wait to read it back.
        uint8_t below[kChannels] = {p[-stride], p[1 - stride], p[2 - stride]};
        for (int32_t y = 1; y <= image.height - 2; ++y, p += stride) {
            for (int32_t c = 0; c < kChannels; ++c) {
                const uint8_t* left = p + c - kChannels;
                const uint8_t* right = p + c + kChannels;
                const int32_t sum = left[-stride] + left[0] + left[stride] + right[-stride] +
                                    right[0] + right[stride] + below[c] + p[c + stride];
                below[c] = shift >= 0 ? static_cast<uint8_t>(sum >> shift) : quotient[sum];
                p[c] = below[c];
            }
        }
    }
}
