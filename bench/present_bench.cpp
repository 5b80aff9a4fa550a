// The cost of presenting one frame full-screen on the display in use: scaling the 640 x 480 frame
// onto the screen (whole multiples by repeated pixels, then linear filtering) and the swap, as
// wall time and as CPU time of the whole process (the software renderer's threads included);
// first running free, then paced as the game runs.
//
// Usage: xvfb-run -s "-screen 0 1920x1080x24" brik_bench_present [FRAMES]
#include "bench/process_time.h"
#include "platform/display.h"
#include "platform/events.h"

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kDefaultFrames = 300;
constexpr int kWarmUpFrames = 30;

// Takes the window's events as the game's loop does, sleeping between them, up to the next frame.
void takeEvents() {
    Message message;
    while (!pollMessage(message) || message.kind != MessageKind::Paint) {
        waitForNextUpdate(false);
    }
}

// A frame that changes every time, as the menu's does.
void drawFrame(int i) {
    takeEvents();
    glClearColor((i & 1) != 0 ? 0.5f : 0.1f, 0.3f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Presents frames and prints one table row.
void measure(const char* what, int frames) {
    for (int i = 0; i < kWarmUpFrames; ++i) {
        drawFrame(i);
        presentFrame();
    }
    glFinish();
    auto start = std::chrono::steady_clock::now();
    double cpuStart = processCpuSeconds();
    for (int i = 0; i < frames; ++i) {
        drawFrame(i);
        presentFrame();
    }
    glFinish();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double cpu = processCpuSeconds() - cpuStart;
    std::printf("| %s | %.2f | %.2f | %.0f |\n", what, wall * 1e3 / frames, cpu * 1e3 / frames,
                frames / wall);
}

} // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : kDefaultFrames;
    if (frames <= 0) {
        frames = kDefaultFrames;
    }
    std::printf("| Present, full-screen | wall ms | CPU ms | presents/s |\n|---|---|---|---|\n");
    for (PacingChoice choice : {PacingChoice::Never, PacingChoice::Automatic}) {
        choosePacingForTests(choice);
        if (openWindow("present", 640, 480, true) != OpenFailure::Ok) {
            return 1;
        }
        measure(choice == PacingChoice::Never ? "running free" : "paced", frames);
        closeWindow();
    }
    return 0;
}
