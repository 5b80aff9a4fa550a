// What the mouse did that the screens have not yet taken: where it last was over the frame, and
// its presses and wheel steps since.
#pragma once

#include <cstdint>

// A place on the frame, in its pixels from the lower-left corner (as drawing counts them).
struct FramePoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct PointerState {
    FramePoint at;        // where the mouse was last seen
    bool seen = false;    // it has been seen over the window at all
    bool moved = false;   // it moved since a screen last took the move
    FramePoint leftPress; // where the left button went down last
    uint8_t leftPresses = 0;
    uint8_t rightPresses = 0;
    int32_t wheelSteps = 0; // away from the player positive
};

extern PointerState pointerState;

// The mouse moved to p (a press or a wheel step counts as being there too). The first place it
// is seen at is no move.
void recordPointerMove(FramePoint p);
void recordLeftPress(FramePoint p);
void recordRightPress(FramePoint p);
void recordWheelStep(FramePoint p, int steps);

// Each takes what it names and leaves it taken: whether the mouse moved, the position of the
// left press waiting (false when none), whether a right press was waiting, the wheel's steps.
bool takePointerMove();
bool takeLeftPress(FramePoint& at);
bool takeRightPress();
int32_t takeWheelSteps();

// Drops the presses and steps no screen took (a screen that reads no mouse).
void dropPointerPresses();

// Forgets where the mouse was: on a new window the same place on the screen is another place on
// the frame, and the next place seen is again no move.
void forgetPointerPlace();
