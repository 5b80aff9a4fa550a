// The software renderer's thread count follows the screen it fills, within the machine's cores,
// and the memory it takes and gives back every frame stays with the process.
#include "platform/software_renderer.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>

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
        EXPECT_EQ(softwareRendererThreads(int64_t{c.width} * c.height, c.cores, false), c.threads)
            << c.width << " x " << c.height << " on " << c.cores << " cores";
    }
}

// Where presents show only what changed, the renderer draws in the game's thread, whatever the
// screen and the cores.
TEST(SoftwareRenderer, WherePresentsShowOnlyChangesTheRendererHasNoThreads) {
    for (const ThreadCase& c : kCases) {
        EXPECT_EQ(softwareRendererThreads(int64_t{c.width} * c.height, c.cores, true), 0)
            << c.width << " x " << c.height << " on " << c.cores << " cores";
    }
}

// A block as large as a whole frame buffer at 2560 x 1440, freed and taken again as the renderer
// does every frame: it comes from the heap, not from a mapping of its own, and freeing it leaves
// the heap as large as it was.
TEST(SoftwareRenderer, FrameBlocksStayWithTheProcess) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own memory";
#else
    constexpr size_t kFrameBlock = 2560 * 1440 * 4;
    keepFrameMemory();
    const size_t mappingsBefore = mallinfo2().hblks;
    for (int frame = 0; frame < 3; ++frame) {
        void* block = std::malloc(kFrameBlock);
        ASSERT_NE(block, nullptr);
        static_cast<volatile char*>(block)[kFrameBlock - 1] = 1;
        EXPECT_EQ(mallinfo2().hblks, mappingsBefore) << "frame " << frame;
        const size_t heap = mallinfo2().arena;
        std::free(block);
        EXPECT_EQ(mallinfo2().arena, heap) << "frame " << frame;
    }
#endif
}

} // namespace
