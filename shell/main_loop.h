// Start-up, the main loop with its update and frame steps, the full-screen toggle and shutdown.
#pragma once

#include <cstdint>
#include <functional>

// What a test or a replay may do to a run of the real loop.
struct LoopHooks {
    // Called before each message is taken, with the number of frames drawn so far; may post
    // messages or move the fake clock.
    std::function<void(int framesDrawn)> beforeMessage;
    // Called after each frame step with the number of frames drawn so far (starting at 1).
    std::function<void(int framesDrawn)> afterFrame;
    // When positive, the loop ends through the normal shutdown after this many frames.
    int frameLimit = 0;
};

// The whole program: start-up, the main loop and shutdown. Returns the exit status: 0 after a
// normal end, 1 when the window could not be opened at start-up (nothing is written then).
int runBrikavela(const LoopHooks& hooks = {});

// One update step: takes frameClock and runs the update of the current screen.
void updateStep();

// One frame step: update, draw and present, then the full-screen toggle when F1 was pressed.
void frameStep();

// Number of frame steps run since start-up.
int framesDrawn();
