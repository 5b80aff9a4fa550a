// Where the fixed-size frame lands on a window of any size, and how it is scaled there: whole
// multiples by repeating pixels, the rest of the way by linear filtering ("sharp bilinear").
#pragma once

// The frame's place on a target, in target pixels from the bottom-left corner; outside it the
// target shows black bars.
struct FramePlacement {
    int left = 0;
    int bottom = 0;
    int width = 0; // the largest size of the frame's shape that fits the target
    int height = 0;
    int wholeFactor = 1;     // the largest whole multiple of the frame that fits (1 at least)
    bool filterRest = false; // the placed size is not wholeFactor times the frame's: linear
                             // filtering takes the repeated pixels the rest of the way
};

// Places a frameWidth x frameHeight frame, centred, on a targetWidth x targetHeight target.
FramePlacement placeFrame(int frameWidth, int frameHeight, int targetWidth, int targetHeight);
