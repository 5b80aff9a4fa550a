// What changed from one frame to the next, and which pixels of the scaled picture that touches:
// so that a present can scale and show only those.
#pragma once

#include "platform/frame_scaling.h"

#include <cstdint>
#include <vector>

// Pixels x0 <= x < x1, y0 <= y < y1 of a frame or a target, rows counted from the bottom.
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The smallest rectangle holding both (an empty one adds nothing).
PixelRect unionOf(const PixelRect& a, const PixelRect& b);

// Changes are found tile by tile: a tile is damaged whole when any of its pixels changed. A tile is
// as wide as a text's few letters and as high as a part of a text row, so that the thin lines of a
// marching frame or a text apart from its neighbours are told apart from what lies between them.
constexpr int kDamageTileWidth = 32;
constexpr int kDamageTileHeight = 8;
// Most rectangles a damage is told in; more changed places are joined, those that waste the least
// unchanged area first, until they fit: a present of each rectangle has a cost of its own.
constexpr int kMostDamageRects = 12;

// Where a frame differs from the one before: up to kMostDamageRects disjoint rectangles, together
// holding every changed pixel, each made of whole tiles (clipped to the frame).
struct FrameDamage {
    int count = 0;
    PixelRect rects[kMostDamageRects];
};

// The last frame taken, to tell the next one's damage, and the storage the next one is read into.
// All are kept, so taking frames of one size allocates nothing after the first.
struct FrameHistory {
    int width = 0;
    int height = 0;
    bool known = false; // `previous` holds the last frame taken
    std::vector<uint32_t> previous;
    std::vector<uint32_t> next;
    std::vector<uint8_t> tiles;     // per tile, whether it changed (the frame's tiles, row by row)
    std::vector<PixelRect> pending; // rectangles of changed tiles while they are joined
};

// The storage to read the next width x height frame into (one 32-bit pixel each, rows bottom
// first). A frame of another size than the last one forgets the last one.
uint32_t* frameToTake(FrameHistory& history, int width, int height);

// Compares the frame read into frameToTake's storage with the last one taken and keeps it as the
// last one. With no last frame of its size, the whole frame is damaged.
FrameDamage takeFrame(FrameHistory& history);

// The pixels of the last frame taken (as frameToTake's storage held them); null before the first.
const uint32_t* lastFrameTaken(const FrameHistory& history);

// Forgets the last frame: the next one taken is damaged whole.
void forgetFrame(FrameHistory& history);

// The pixels of a frameWidth x frameHeight frame scaled as the placement says whose colours can
// depend on the frame pixels of part: a nearest-neighbour copy of whole multiples, or linear
// filtering the rest of the way (from the frame, or from its copy enlarged wholeFactor times),
// which mixes each target pixel from the two nearest source pixels each way. Clipped to the
// placed frame.
PixelRect scaledRectOf(const PixelRect& part, const FramePlacement& placement, int frameWidth,
                       int frameHeight);

// The pixels of the frame enlarged wholeFactor times that repeat the frame pixels of part.
PixelRect enlargedRectOf(const PixelRect& part, int wholeFactor);
