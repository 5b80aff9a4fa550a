#include "platform/frame_damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Beyond this many rectangles, neighbours in the order found are joined two by two before the
// joining that weighs every pair, which takes time with the square of their number.
constexpr size_t kMostRectsWeighed = 48;

int64_t areaOf(const PixelRect& r) {
    return r.empty() ? 0 : int64_t{r.x1 - r.x0} * (r.y1 - r.y0);
}

bool holds(const PixelRect& outer, const PixelRect& inner) {
    return inner.x0 >= outer.x0 && inner.x1 <= outer.x1 && inner.y0 >= outer.y0 &&
           inner.y1 <= outer.y1;
}

// Marks the tiles of one row of the frame that hold a changed pixel.
void markChangedTiles(const uint32_t* before, const uint32_t* after, int width, uint8_t* tileRow) {
    if (std::memcmp(before, after, static_cast<size_t>(width) * sizeof(uint32_t)) == 0) {
        return;
    }
    for (int x = 0, tile = 0; x < width; x += kDamageTileWidth, ++tile) {
        const auto pixels = static_cast<size_t>(std::min(kDamageTileWidth, width - x));
        if (tileRow[tile] == 0 &&
            std::memcmp(before + x, after + x, pixels * sizeof(uint32_t)) != 0) {
            tileRow[tile] = 1;
        }
    }
}

// The changed tiles as rectangles: each run of changed tiles along a row of tiles, extending the
// rectangle of the rows below when it spans the very same columns.
void collectRuns(const FrameHistory& h, int across, int down, std::vector<PixelRect>& rects) {
    rects.clear();
    for (int ty = 0; ty < down; ++ty) {
        const uint8_t* row = &h.tiles[static_cast<size_t>(ty) * across];
        const int y0 = ty * kDamageTileHeight;
        const int y1 = std::min(y0 + kDamageTileHeight, h.height);
        for (int tx = 0; tx < across;) {
            if (row[tx] == 0) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < across && row[end] != 0) {
                ++end;
            }
            const PixelRect run{tx * kDamageTileWidth, y0,
                                std::min(end * kDamageTileWidth, h.width), y1};
            auto below = std::find_if(rects.begin(), rects.end(), [&](const PixelRect& r) {
                return r.y1 == y0 && r.x0 == run.x0 && r.x1 == run.x1;
            });
            if (below != rects.end()) {
                below->y1 = y1;
            } else {
                rects.push_back(run);
            }
            tx = end;
        }
    }
}

// Puts the union of rects[i] and rects[j] (i < j) in rects[i] and drops rects[j] and every other
// rectangle the union now holds.
void join(std::vector<PixelRect>& rects, size_t i, size_t j) {
    const PixelRect joined = unionOf(rects[i], rects[j]);
    rects[i] = joined;
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
    size_t kept = 0;
    for (size_t k = 0; k < rects.size(); ++k) {
        if (k == i || !holds(joined, rects[k])) {
            rects[kept++] = rects[k];
        }
    }
    rects.resize(kept);
}

// Joins rectangles until at most kMostDamageRects are left: many neighbours two by two first,
// then the pair whose union holds the least area neither of them did.
void joinToFit(std::vector<PixelRect>& rects) {
    while (rects.size() > kMostRectsWeighed) {
        size_t kept = 0;
        for (size_t i = 0; i < rects.size(); i += 2) {
            rects[kept++] = i + 1 < rects.size() ? unionOf(rects[i], rects[i + 1]) : rects[i];
        }
        rects.resize(kept);
    }
    while (rects.size() > static_cast<size_t>(kMostDamageRects)) {
        size_t bestI = 0;
        size_t bestJ = 1;
        int64_t bestWaste = INT64_MAX;
        for (size_t i = 0; i < rects.size(); ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const int64_t waste =
                    areaOf(unionOf(rects[i], rects[j])) - areaOf(rects[i]) - areaOf(rects[j]);
                if (waste < bestWaste) {
                    bestWaste = waste;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        join(rects, bestI, bestJ);
    }
}

// The target pixels x (or y) whose colour a scaling of source pixels [s0, s1) of a source of
// sourceSize onto placedSize target pixels from `start` can depend on: each target pixel centre
// maps to source coordinate u = (x + 0.5 - start) * sourceSize / placedSize, and takes the
// source pixel under u (nearest) or the two whose centres lie on either side of it (linear).
// One pixel more each way covers any rounding of the mapping.
void scaledSpan(int s0, int s1, int sourceSize, int start, int placedSize, bool linear, int& t0,
                int& t1) {
    const double scale = static_cast<double>(placedSize) / sourceSize;
    const double reach = linear ? 0.5 : 0.0;
    const double from = start + (s0 - reach) * scale - 0.5;
    const double to = start + (s1 + reach) * scale - 0.5;
    t0 = std::max(start, static_cast<int>(std::ceil(from)) - 1);
    t1 = std::min(start + placedSize, static_cast<int>(std::ceil(to)) + 1);
}

} // namespace

PixelRect unionOf(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

uint32_t* frameToTake(FrameHistory& history, int width, int height) {
    const size_t pixels = static_cast<size_t>(std::max(width, 0)) * std::max(height, 0);
    if (width != history.width || height != history.height) {
        history.width = width;
        history.height = height;
        history.known = false;
    }
    history.next.resize(pixels);
    history.previous.resize(pixels);
    // Room for every tile and every rectangle they can make, so that taking frames allocates
    // nothing once the first was taken.
    const size_t tiles =
        static_cast<size_t>((std::max(width, 0) + kDamageTileWidth - 1) / kDamageTileWidth) *
        ((std::max(height, 0) + kDamageTileHeight - 1) / kDamageTileHeight);
    history.tiles.reserve(tiles);
    history.pending.reserve(tiles);
    return history.next.data();
}

FrameDamage takeFrame(FrameHistory& history) {
    FrameDamage damage;
    const int width = history.width;
    const int height = history.height;
    if (width <= 0 || height <= 0) {
        return damage;
    }
    if (!history.known) {
        damage.count = 1;
        damage.rects[0] = {0, 0, width, height};
    } else {
        const int across = (width + kDamageTileWidth - 1) / kDamageTileWidth;
        const int down = (height + kDamageTileHeight - 1) / kDamageTileHeight;
        history.tiles.assign(static_cast<size_t>(across) * down, 0);
        for (int row = 0; row < height; ++row) {
            const size_t at = static_cast<size_t>(row) * width;
            markChangedTiles(&history.previous[at], &history.next[at], width,
                             &history.tiles[static_cast<size_t>(row / kDamageTileHeight) * across]);
        }
        collectRuns(history, across, down, history.pending);
        joinToFit(history.pending);
        damage.count = static_cast<int>(history.pending.size());
        std::copy(history.pending.begin(), history.pending.end(), damage.rects);
    }
    history.previous.swap(history.next);
    history.known = true;
    return damage;
}

const uint32_t* lastFrameTaken(const FrameHistory& history) {
    return history.known ? history.previous.data() : nullptr;
}

void forgetFrame(FrameHistory& history) {
    history.known = false;
}

PixelRect scaledRectOf(const PixelRect& part, const FramePlacement& placement, int frameWidth,
                       int frameHeight) {
    if (part.empty() || frameWidth <= 0 || frameHeight <= 0) {
        return {};
    }
    // Linear filtering works from the enlarged copy where there is a whole multiple to make.
    const int factor = placement.filterRest ? placement.wholeFactor : 1;
    const PixelRect source = enlargedRectOf(part, factor);
    PixelRect target;
    scaledSpan(source.x0, source.x1, frameWidth * factor, placement.left, placement.width,
               placement.filterRest, target.x0, target.x1);
    scaledSpan(source.y0, source.y1, frameHeight * factor, placement.bottom, placement.height,
               placement.filterRest, target.y0, target.y1);
    return target.empty() ? PixelRect{} : target;
}

PixelRect enlargedRectOf(const PixelRect& part, int wholeFactor) {
    return {part.x0 * wholeFactor, part.y0 * wholeFactor, part.x1 * wholeFactor,
            part.y1 * wholeFactor};
}
