// The software renderer's thread count follows the screen it fills, within the machine's cores.
#include "platform/software_renderer.h"

#include <gtest/gtest.h>

namespace {

struct ThreadCase {
    int width;
    int height;
    int cores;
    int threads;
};

// One thread per 614,400 screen pixels rounded up, never fewer than two nor more than the cores.
const ThreadCase kCases[] = {
    {640, 480, 15, 2},    // a quarter of a thread's share: still two
    {1280, 720, 15, 2},   // 921,600 pixels: 1.5 shares
    {1280, 960, 15, 2},   // exactly two shares
    {1281, 960, 15, 3},   // one pixel past two shares
    {1920, 1080, 15, 4},  // 2,073,600 pixels: 3.375 shares
    {2560, 1440, 15, 6},  // 3,686,400 pixels: exactly six shares
    {3840, 2160, 15, 14}, // 8,294,400 pixels: 13.5 shares
    {7680, 4320, 15, 15}, // more shares than cores
    {1920, 1080, 2, 2},   // a two-core machine
    {1920, 1080, 1, 1},   // one core: one thread, however large the screen
    {1280, 720, 0, 1},    // a machine that does not say: one
};

TEST(SoftwareRenderer, ThreadsFollowTheScreenWithinTheCores) {
    for (const ThreadCase& c : kCases) {
        EXPECT_EQ(softwareRendererThreads(int64_t{c.width} * c.height, c.cores), c.threads)
            << c.width << " x " << c.height << " on " << c.cores << " cores";
    }
}

} // namespace
