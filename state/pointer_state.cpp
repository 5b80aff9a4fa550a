/*
 * Gathers mouse input in the shared pointerState until a screen takes it. Presses and wheel steps
 * pass through recordPointerMove first, then add to their counts. The take functions hand out what
 * waits and use it up.
 */
#include "state/pointer_state.h"

#include <algorithm>

PointerState pointerState;

namespace {

// Presses and steps beyond these, all waiting at once, are one more of the same.
constexpr uint8_t kMostPressesWaiting = 4;
constexpr int32_t kMostStepsWaiting = 16;

} // namespace

// Where the mouse is first seen (a window opening under it) is no move: the player did nothing.
void recordPointerMove(FramePoint p) {
    PointerState& s = pointerState;
    // Compared before s.at is overwritten; a move not yet taken stays set even if the mouse
    // returns.
    s.moved = s.moved || (s.seen && (s.at.x != p.x || s.at.y != p.y));
    s.at = p;
    s.seen = true;
}

void recordLeftPress(FramePoint p) {
    recordPointerMove(p);
    pointerState.leftPress = p;
    pointerState.leftPresses = std::min<uint8_t>(pointerState.leftPresses + 1, kMostPressesWaiting);
}

void recordRightPress(FramePoint p) {
    recordPointerMove(p);
    pointerState.rightPresses =
        std::min<uint8_t>(pointerState.rightPresses + 1, kMostPressesWaiting);
}

void recordWheelStep(FramePoint p, int steps) {
    recordPointerMove(p);
    // Opposite steps cancel: 3 waiting and -5 more leave -2, while 15 and 4 more stop at 16.
    pointerState.wheelSteps =
        std::clamp(pointerState.wheelSteps + steps, -kMostStepsWaiting, kMostStepsWaiting);
}

bool takePointerMove() {
    const bool moved = pointerState.moved;
    pointerState.moved = false;
    return moved;
}

bool takeLeftPress(FramePoint& at) {
    if (pointerState.leftPresses == 0) {
        return false;
    }
    --pointerState.leftPresses;
    // One place serves all waiting presses: after two, both takes give the later one's.
    at = pointerState.leftPress;
    return true;
}

bool takeRightPress() {
    if (pointerState.rightPresses == 0) {
        return false;
    }
    --pointerState.rightPresses;
    return true;
}

int32_t takeWheelSteps() {
    const int32_t steps = pointerState.wheelSteps;
    pointerState.wheelSteps = 0;
    return steps;
}

void dropPointerPresses() {
    pointerState.leftPresses = 0;
    pointerState.rightPresses = 0;
    pointerState.wheelSteps = 0;
    pointerState.moved = false;
}

// Presses and wheel steps already waiting stay.
void forgetPointerPlace() {
    pointerState.seen = false;
    pointerState.moved = false;
}
