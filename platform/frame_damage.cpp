#include "platform/frame_damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The columns of one row where the two rows differ, as [x0, x1); empty when they are the same.
PixelRect changedColumns(const uint32_t* before, const uint32_t* after, int width, int row) {
    if (std::memcmp(before, after, static_cast<size_t>(width) * sizeof(uint32_t)) == 0) {
        return {};
    }
    int first = 0;
    while (before[first] == after[first]) {
        ++first;
    }
    int last = width - 1;
    while (before[last] == after[last]) {
        --last;
    }
    return {first, row, last + 1, row + 1};
}

// Adds a band above the others, joining the two closest neighbours when there are too many.
void addBand(FrameDamage& damage, const PixelRect& band) {
    if (damage.count < kMostDamageBands) {
        damage.bands[damage.count++] = band;
        return;
    }
    PixelRect all[kMostDamageBands + 1];
    std::copy(damage.bands, damage.bands + kMostDamageBands, all);
    all[kMostDamageBands] = band;
    int closest = 0;
    for (int i = 1; i < kMostDamageBands; ++i) {
        if (all[i + 1].y0 - all[i].y1 < all[closest + 1].y0 - all[closest].y1) {
            closest = i;
        }
    }
    all[closest] = unionOf(all[closest], all[closest + 1]);
    std::copy(all + closest + 2, all + kMostDamageBands + 1, all + closest + 1);
    std::copy(all, all + kMostDamageBands, damage.bands);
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
        damage.bands[0] = {0, 0, width, height};
    } else {
        PixelRect band;
        for (int row = 0; row < height; ++row) {
            const size_t at = static_cast<size_t>(row) * width;
            const PixelRect changed =
                changedColumns(&history.previous[at], &history.next[at], width, row);
            if (changed.empty()) {
                continue;
            }
            if (!band.empty() && row - band.y1 > kBandJoinGap) {
                addBand(damage, band);
                band = {};
            }
            band = unionOf(band, changed);
        }
        if (!band.empty()) {
            addBand(damage, band);
        }
    }
    history.previous.swap(history.next);
    history.known = true;
    return damage;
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
