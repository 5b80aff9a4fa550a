// Start-up of the whole program inside the benchmark's process, timed to its first frame.
#pragma once

#include "shell/main_loop.h"

#include <GL/gl.h>

#include <chrono>

// Where the first frame counts as shown.
enum class FirstFrameEnd {
    Presented, // once the loop has presented it
    Drawn,     // once the renderer has also finished drawing it (glFinish)
};

// Runs the program in the working directory for one frame and ends it; ms from the call to the
// first frame's end, -1 when it showed none.
inline double startUpToFirstFrameMs(FirstFrameEnd end) {
    const auto start = std::chrono::steady_clock::now();
    double firstFrame = -1;
    LoopHooks hooks;
    hooks.frameLimit = 1;
    hooks.afterFrame = [&](int) {
        if (end == FirstFrameEnd::Drawn) {
            glFinish();
        }
        firstFrame =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    };
    runBrikavela(hooks);
    return firstFrame;
}
