// The software RGB image the title is painted into: pixel access, the brush and the two blurs.
#pragma once

#include "state/colour.h"

#include <cstdint>
#include <vector>

// Size of both title images, in pixels.
constexpr int32_t kTitleImageWidth = 512;
constexpr int32_t kTitleImageHeight = 128;

// An RGB byte image; pixel (x, y) starts at byte (y * width + x) * 3 as red, green, blue, and
// row 0 is the first row in memory (the bottom of the title strip on screen).
struct TitleImage {
    int32_t width = 0;           // pixels per row
    int32_t height = 0;          // number of rows
    std::vector<uint8_t> pixels; // width * height * 3 bytes
};

// The image that is painted, filtered and uploaded into the title texture.
extern TitleImage titleImage;
// Scratch destination of blurBuffered; never drawn.
extern TitleImage workImage;

// Makes titleImage and workImage anew at kTitleImageWidth x kTitleImageHeight, all black;
// whatever they held is released.
void createTitleImages();

// Makes both images as createTitleImages does unless they already have that size, in which case
// titleImage keeps the last render: a reopened display then shows the same title.
void ensureTitleImages();

// Sets every pixel of the image to black.
void clearImage(TitleImage& image);

// Writes the pixel when (x, y) lies inside the image; anything outside is dropped.
void setPixel(TitleImage& image, int32_t x, int32_t y, Colour3 colour);

// Reads the pixel; the caller passes only coordinates inside the image.
Colour3 getPixel(const TitleImage& image, int32_t x, int32_t y);

// Paints the 13-pixel diamond |dx| + |dy| <= 2 centred on (x, y), each pixel clipped on its own.
void stampBrush(TitleImage& image, int32_t x, int32_t y, Colour3 colour);

// Replaces every pixel inside the one-pixel frame by the low 8 bits of (sum of its eight
// neighbours) / divisor, reading only the unfiltered image, and blacks out the frame. Works
// through workImage, so it does nothing unless workImage has the image's size and the image is
// not workImage itself; a divisor below 1 also does nothing.
void blurBuffered(TitleImage& image, int8_t divisor);

// The same neighbour quotient, written back while scanning column by column from the bottom, so
// the left and lower neighbours already hold filtered values; the frame keeps its contents.
// A divisor below 1 does nothing.
void blurInPlace(TitleImage& image, int8_t divisor);
