// The real main loop with paced presents: between frames it sleeps rather than running idle
// update steps, and a key still counts at the very next frame.
#include "menu/menu_tree.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/precise_wait.h"
#include "platform/virtual_keys.h"
#include "shell/main_loop.h"

#include "tests/support/whole_program_test.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class PacedLoop : public WholeProgramTest {
  protected:
    PacedLoop() : WholeProgramTest("brik_paced_loop") {}
    // Offscreen presents run free unless told otherwise; here they are paced as on a desktop.
    void SetUp() override {
        WholeProgramTest::SetUp();
        choosePacingForTests(PacingChoice::Always);
    }
    void TearDown() override {
        choosePacingForTests(PacingChoice::Automatic);
        WholeProgramTest::TearDown();
    }
};

} // namespace

TEST_F(PacedLoop, TheIdleMenuSleepsBetweenFramesAndSeesAKeyAtTheNextFrame) {
    constexpr int kFrames = 40;
    // Timing starts after the frames of start-up.
    constexpr int kTimedFrom = 5;
    constexpr int kKeyFrame = 30;
    int idleUpdates = 0;
    bool keyPosted = false;
    std::vector<int> selections;
    int64_t wallAtStartUs = 0;
    int64_t wallAtEndUs = 0;
    LoopHooks hooks;
    hooks.frameLimit = kFrames;
    hooks.onIdleUpdate = [&] { ++idleUpdates; };
    hooks.beforeMessage = [&](int frames) {
        if (frames == kKeyFrame && !keyPosted) {
            keyPosted = true;
            postMessageForTests({MessageKind::KeyDown, kVkDown, false});
        }
    };
    hooks.afterFrame = [&](int frames) {
        selections.push_back(menuSelection[0]);
        if (frames == kTimedFrom) {
            wallAtStartUs = monotonicMicroseconds();
        }
        if (frames == kFrames) {
            wallAtEndUs = monotonicMicroseconds();
        }
    };
    EXPECT_EQ(runBrikavela(hooks), 0);

    // No update step ran outside a frame: the loop slept in the present instead (that the sleep
    // is no spin is the display tests' business).
    EXPECT_EQ(idleUpdates, 0);
    // Frames came a refresh period apart (60 Hz: the offscreen display reports no rate; a little
    // less for the clock readings around the hooks).
    EXPECT_GE(wallAtEndUs - wallAtStartUs, (kFrames - kTimedFrom) * 16500);
    // A key pressed after frame kKeyFrame moved the selection in the very next frame.
    ASSERT_EQ(selections.size(), static_cast<size_t>(kFrames));
    EXPECT_EQ(selections[kKeyFrame - 1], 0);
    EXPECT_EQ(selections[kKeyFrame], 1);
}
