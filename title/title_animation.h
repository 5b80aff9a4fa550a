// The title on the menu screen: when it is rendered again, its entrance animation and its tint.
#pragma once

#include "state/colour.h"

#include <cstdint>

// Clock value taken right after the last render's filtering.
extern int32_t lastRenderTime;
// Least time in ms between two periodic renders, from the refresh option.
extern int32_t refreshInterval;
// True after a periodic render; the single render of the 0 Hz refresh modes clears it.
extern bool singleRenderPending;
// Entrance animation still running: 0 none, 1 slide from the left, 2 from the right, 3 drop in
// from above, 4 fade in from black.
extern int8_t entranceMode;
// Time origin of the entrance animation.
extern int32_t entranceStart;

// Refresh option values that render the title once and then only draw it.
constexpr int8_t kRefreshColourCycle = 0; // the tint cycles once the single render is done
constexpr int8_t kRefreshStill = 1;       // white tint

// Starts the title's clock and picks one of the four entrance animations at random.
void initTitleAnimation();

// Clears, paints ("BRIKAVELA" at wave speed), filters by the quality option and uploads
// titleImage into titleSpareTexture, which then becomes titleTexture (the old one the spare);
// leaves the new titleTexture bound.
void renderTitle(int8_t speed);

// Draws the title strip for frame time frameTime (y 381..480 at rest) and renders the image
// again when the refresh option asks for it; the new image shows from the next frame.
void drawTitle(int32_t frameTime);

// What one frame of the title does about the image.
enum class TitleRefresh : uint8_t {
    None,     // keep the current image
    Single,   // the one flat render of a 0 Hz mode
    Periodic, // a render at the current wave speed
};

// Minimum ms between periodic renders for refresh values 2..6 (5 to 100 Hz); any other value
// keeps the previous interval.
int32_t refreshIntervalFor(int8_t refreshValue, int32_t previousInterval);

// The refresh rule: the 0 Hz values render once after periodic rendering, the others render when
// strictly more than interval ms have passed since lastRender.
TitleRefresh decideTitleRefresh(int8_t refreshValue, bool pendingSingle, int32_t now,
                                int32_t lastRender, int32_t interval);

// The tint the quad is drawn with before the entrance animation: white unless the colour-cycling
// 0 Hz mode has done its single render, then three triangle waves of the frame time.
Colour3 titleTint(int8_t refreshValue, bool pendingSingle, int32_t frameTime);

// Placement and tint of the quad for one frame of an entrance animation.
struct EntranceFrame {
    int32_t ox = 0;        // horizontal offset of the quad
    int32_t oy = 0;        // vertical offset of the quad
    Colour3 tint;          // the tint after fading
    bool finished = false; // the animation is over; entranceMode becomes 0
};

// The entrance animation of the given mode at elapsed ms since entranceStart, applied to tint.
EntranceFrame entranceFrame(int8_t mode, int32_t elapsed, Colour3 tint);
