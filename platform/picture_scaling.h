// The frame scaled onto a window's picture on the CPU, as sharp bilinear scaling does it: whole
// multiples by repeating pixels, the rest of the way by linear filtering, in 8-bit steps.
#pragma once

#include "platform/frame_damage.h"
#include "platform/frame_scaling.h"

#include <cstdint>
#include <vector>

// How one target column (or row) of the placed frame takes its colour: from frame pixels a and b
// (columns, or rows counted from the bottom), b weighing `weight` 256ths.
struct ScaleTap {
    int a = 0;
    int b = 0;
    int weight = 0; // 0..256
};

// The taps of every target column and row inside the frame's placement on one target size. Made
// again only when a size changes, never per frame.
struct PictureScaling {
    int frameWidth = 0;
    int frameHeight = 0;
    int targetWidth = 0;
    int targetHeight = 0;
    FramePlacement placement;
    std::vector<ScaleTap> columns;      // placement.width taps, from the placement's left edge
    std::vector<ScaleTap> rows;         // placement.height taps, from its bottom edge
    std::vector<int16_t> columnWeights; // each column's weight four times, one per channel
    std::vector<uint32_t> mixedRows[2]; // two frame rows mixed across, as a part's rows need them
    int mixedRowOf[2] = {-1, -1};       // which frame row each holds (-1: none)
    int lastMixedRow = 0;               // the one of the two used last
};

// Makes the taps for a frameWidth x frameHeight frame on a targetWidth x targetHeight target
// (kept when the sizes are those of the last call).
void prepareScaling(PictureScaling& scaling, int frameWidth, int frameHeight, int targetWidth,
                    int targetHeight);

// Writes the target pixels of part (rows counted from the bottom, clipped to the target) into a
// picture whose rows run from the top, `pitch` pixels apart: each pixel 0xFFRRGGBB, black
// outside the placed frame. frame holds the frame's pixels as glReadPixels gives GL_RGBA bytes,
// rows from the bottom.
void scalePictureRect(PictureScaling& scaling, const uint32_t* frame, uint32_t* picture, int pitch,
                      const PixelRect& part);
