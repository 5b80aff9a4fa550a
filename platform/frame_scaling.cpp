/*
 * Fits the frame to the target's width, refits it by height if that overflows, then derives
 * centring and scaling from the placed size.
 */
#include "platform/frame_scaling.h"

#include <algorithm>

FramePlacement placeFrame(int frameWidth, int frameHeight, int targetWidth, int targetHeight) {
    FramePlacement p;
    if (frameWidth <= 0 || frameHeight <= 0 || targetWidth <= 0 || targetHeight <= 0) {
        return p;
    }
    // Widest first; a target taller than the frame's shape gets bars above and below instead.
    p.width = targetWidth;
    p.height = static_cast<int>(static_cast<long long>(targetWidth) * frameHeight / frameWidth);
    // A 640 x 480 frame on 1920 x 1080 first gets height 1440, so it becomes 1440 x 1080.
    if (p.height > targetHeight) {
        p.height = targetHeight;
        p.width = static_cast<int>(static_cast<long long>(targetHeight) * frameWidth / frameHeight);
    }
    p.left = (targetWidth - p.width) / 2;
    p.bottom = (targetHeight - p.height) / 2;
    // A target smaller than the frame divides to 0; raised to 1, it leaves the shrinking to
    // filterRest.
    p.wholeFactor = std::max(1, std::min(p.width / frameWidth, p.height / frameHeight));
    p.filterRest = p.width != p.wholeFactor * frameWidth || p.height != p.wholeFactor * frameHeight;
    return p;
}
