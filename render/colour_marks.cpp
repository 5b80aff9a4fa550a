#include "render/colour_marks.h"

#include "render/vertex_batch.h"

#include <algorithm>

namespace {

constexpr Colour3 kPipColour{0, 0, 0};

// The cell's corners, where no edge mark reaches (those lie on the lines through its middle).
enum Pip : uint8_t {
    kUpperLeft = 1,
    kLowerLeft = 2,
    kUpperRight = 4,
    kLowerRight = 8,
};

// The pips of each cell value, 0 to 5 (values beyond have none): one, two across, four, three.
constexpr uint8_t kPipsOfValue[] = {
    0,                                                   // empty
    0,                                                   // white
    kUpperLeft,                                          // green
    kLowerLeft | kUpperRight,                            // blue
    kUpperLeft | kLowerLeft | kUpperRight | kLowerRight, // red
    kUpperLeft | kLowerLeft | kUpperRight,               // yellow
};

uint8_t pipsOf(uint8_t value) {
    return value < std::size(kPipsOfValue) ? kPipsOfValue[value] : 0;
}

// A pip of side `side` centred on the pixel (cx, cy) of the cell, as two triangles.
void addPip(VertexBatch& batch, int32_t cx, int32_t cy, int32_t side) {
    const int32_t x0 = cx - side / 2;
    const int32_t y0 = cy - side / 2;
    const int32_t x1 = x0 + side;
    const int32_t y1 = y0 + side;
    addVertex(batch, x0, y0, kPipColour);
    addVertex(batch, x1, y0, kPipColour);
    addVertex(batch, x1, y1, kPipColour);
    addVertex(batch, x0, y0, kPipColour);
    addVertex(batch, x1, y1, kPipColour);
    addVertex(batch, x0, y1, kPipColour);
}

} // namespace

int colourMarkPips(uint8_t value) {
    int count = 0;
    for (uint8_t pips = pipsOf(value); pips != 0; pips &= static_cast<uint8_t>(pips - 1)) {
        ++count;
    }
    return count;
}

void addColourMark(VertexBatch& batch, int32_t x, int32_t y, int8_t size, uint8_t value) {
    const uint8_t pips = pipsOf(value);
    if (pips == 0) {
        return;
    }
    // Halfway between the cell's middle, where the edge marks' strokes run, and its sides.
    const int32_t middle = (size - size % 2) / 2;
    const int32_t out = middle - middle / 2;
    const int32_t side = std::max(2, size / 5);
    const int32_t near = middle - out;
    const int32_t far = middle + out;
    if ((pips & kLowerLeft) != 0) {
        addPip(batch, x + near, y + near, side);
    }
    if ((pips & kUpperRight) != 0) {
        addPip(batch, x + far, y + far, side);
    }
    if ((pips & kUpperLeft) != 0) {
        addPip(batch, x + near, y + far, side);
    }
    if ((pips & kLowerRight) != 0) {
        addPip(batch, x + far, y + near, side);
    }
}
