// The title through the real loop and its full-screen toggle: after any number of toggles the
// strip shows what it showed before, in every refresh mode.
#include "menu/menu_tree.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/virtual_keys.h"
#include "shell/main_loop.h"
#include "state/app_state.h"
#include "tests/support/whole_program_test.h"
#include "title/title_animation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Frame rows of the title strip at rest (y 381..480 of the 641 x 481 drawing space).
constexpr int kStripFirstRow = 380;
constexpr int kStripLastRow = 478;
constexpr int kFrameWidth = 640;

// Past the start-up fade (5.1 s) and the slowest entrance (15 s) when the first frame is drawn.
constexpr int32_t kSettledMs = 16000;
// Frames after which F1 is pressed, so the toggles close the window at the end of the next one;
// the strip is read after these frames and after the last frame, each drawn before a toggle
// or in the context the previous toggle opened.
constexpr int kToggleAfter[] = {3, 5, 7};
constexpr int kLastFrame = 9;

class TitleToggleTest : public WholeProgramTest {
  protected:
    TitleToggleTest() : WholeProgramTest("brik_title_toggle") {}
};

std::vector<uint8_t> titleStrip() {
    int width = 0;
    int height = 0;
    const std::vector<uint8_t> frame = readFrame(width, height);
    const size_t rowBytes = static_cast<size_t>(kFrameWidth) * 3;
    if (width != kFrameWidth || frame.size() < (kStripLastRow + 1) * rowBytes) {
        return {};
    }
    return {frame.begin() + kStripFirstRow * rowBytes,
            frame.begin() + (kStripLastRow + 1) * rowBytes};
}

size_t litBytes(const std::vector<uint8_t>& strip) {
    size_t lit = 0;
    for (uint8_t byte : strip) {
        lit += byte != 0 ? 1 : 0;
    }
    return lit;
}

bool isToggleFrame(int frame) {
    for (int f : kToggleAfter) {
        if (f == frame) {
            return true;
        }
    }
    return false;
}

// Frame 1 renders at the start value, 25 Hz; then the refresh option is set to the mode under
// test and the clock stands still, so frame 2 makes the one render of the 0 Hz modes and no
// periodic mode renders again: whatever the strip shows after a toggle comes from the image the
// title already had.
TEST_F(TitleToggleTest, EveryRefreshModeShowsTheSameTitleAfterEachToggle) {
    for (int8_t refresh = 0; refresh <= 6; ++refresh) {
        SCOPED_TRACE(testing::Message() << "refresh value " << int{refresh});
        setFakeClock(50000);
        std::vector<std::vector<uint8_t>> strips;
        std::vector<int> modes;
        int lastSeen = -1;
        LoopHooks hooks;
        hooks.frameLimit = kLastFrame;
        hooks.beforeMessage = [&](int drawn) {
            if (drawn == lastSeen) {
                return;
            }
            lastSeen = drawn;
            if (drawn == 0) {
                advanceFakeClock(kSettledMs);
            } else if (drawn == 1) {
                titleOptionEntry(kTitleRefreshOption)->value = refresh;
            } else if (isToggleFrame(drawn)) {
                postMessageForTests({MessageKind::KeyDown, kVkF1, false});
            } else if (isToggleFrame(drawn - 1)) {
                // Released a frame later, as a finger lets go.
                postMessageForTests({MessageKind::KeyUp, kVkF1, false});
            }
        };
        hooks.afterFrame = [&](int drawn) {
            if (isToggleFrame(drawn) || drawn == kLastFrame) {
                strips.push_back(titleStrip());
                modes.push_back(fullScreen);
            }
        };
        ASSERT_EQ(runBrikavela(hooks), 0);
        ASSERT_EQ(strips.size(), 4u);
        EXPECT_EQ(modes, (std::vector<int>{1, 0, 1, 0})) << "each strip is read in a new window";
        EXPECT_GT(litBytes(strips[0]), strips[0].size() / 20) << "the title shows before F1";
        for (size_t toggle = 1; toggle < strips.size(); ++toggle) {
            EXPECT_EQ(strips[toggle], strips[0]) << "after toggle " << toggle;
        }
    }
}

} // namespace
