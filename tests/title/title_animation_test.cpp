/*
 * Pins down the title screen's arithmetic with tables of inputs and expected results: the tint
 * over time, the entrance movements and fade, when the picture is rendered again, and how an
 * animation starts. All but the last test pass the times in as arguments; the last drives the
 * program's clock and random numbers through fakes and reads the globals that initTitleAnimation()
 * sets.
 */
#include "title/title_animation.h"

#include "platform/clock.h"
#include "platform/random.h"

#include <gtest/gtest.h>

namespace {

constexpr Colour3 kWhite = {255, 255, 255};

TEST(TitleTint, ColourCyclingModeRunsThreeTriangleWavesOnceTheSingleRenderIsDone) {
    // The values fit waves w = time / 5 for red, / 13 for green and / 8 for blue, each modulo 300,
    // giving 105 + w up to 150 and 406 - w above. At 1950 red has w = 390 - 300 = 90 and gives
    // 195, green has 150 and gives 255, blue has 243 and gives 163.
    const struct {
        int32_t frameTime;
        Colour3 tint;
    } cases[] = {
        {0, {105, 105, 105}},    {750, {255, 162, 198}},
        {1500, {105, 220, 219}}, {755, {255, 163, 199}},  // red w = 151 starts the fall: 406 - 151
        {760, {254, 163, 200}},  {1950, {195, 255, 163}}, // green at its peak, w = 150
        {3887, {229, 107, 221}},                          // green at the end of its cycle, w = 299
    };
    for (const auto& c : cases) {
        EXPECT_EQ(titleTint(kRefreshColourCycle, false, c.frameTime), c.tint) << c.frameTime;
    }
}

TEST(TitleTint, WhiteInEveryOtherModeAndWhileTheSingleRenderIsPending) {
    for (int32_t frameTime : {0, 750, 1500, 123457}) {
        // A pending single render overrides even the colour cycle.
        EXPECT_EQ(titleTint(kRefreshColourCycle, true, frameTime), kWhite);
        for (int8_t refresh = 1; refresh <= 6; ++refresh) {
            EXPECT_EQ(titleTint(refresh, false, frameTime), kWhite) << int{refresh};
            EXPECT_EQ(titleTint(refresh, true, frameTime), kWhite) << int{refresh};
        }
    }
}

struct EntranceCase {
    int8_t mode;
    int32_t elapsed;
    int32_t ox;
    int32_t oy;
    bool finished;
};

TEST(TitleEntrance, SlidesAndDropUseTheFloatFactorsAndSnapHomeAfterFiveSeconds) {
    // An exact slide would have covered 128 of 640 after 1000 ms, but 513 is expected: the float
    // product falls just short and drops to 127. For the same reason 5000 ms still leaves 1. Modes
    // 0, 4 and 9 do not move, and mode 0 does not finish even at 5001.
    const EntranceCase cases[] = {
        {1, 0, -640, 0, false},  {1, 1, -640, 0, false},  {1, 1000, -513, 0, false},
        {1, 4999, -1, 0, false}, {1, 5000, -1, 0, false}, {1, 5001, 0, 0, true},
        {1, 90000, 0, 0, true},  {2, 0, 640, 0, false},   {2, 1000, 513, 0, false},
        {2, 4999, 1, 0, false},  {2, 5000, 1, 0, false},  {2, 5001, 0, 0, true},
        {3, 0, 0, 100, false},   {3, 1000, 0, 81, false}, {3, 5000, 0, 1, false},
        {3, 5001, 0, 0, true},   {0, 1000, 0, 0, false},  {0, 5001, 0, 0, false},
        {4, 1000, 0, 0, false},  {9, 1000, 0, 0, false},
    };
    for (const EntranceCase& c : cases) {
        const EntranceFrame frame = entranceFrame(c.mode, c.elapsed, {255, 105, 200});
        EXPECT_EQ(frame.ox, c.ox) << "mode " << int{c.mode} << " at " << c.elapsed;
        EXPECT_EQ(frame.oy, c.oy) << "mode " << int{c.mode} << " at " << c.elapsed;
        EXPECT_EQ(frame.finished, c.finished) << "mode " << int{c.mode} << " at " << c.elapsed;
        // Mode 4 scales the tint, which the next test covers; the others must hand it through
        // unchanged.
        if (c.mode != 4) {
            EXPECT_EQ(frame.tint, (Colour3{255, 105, 200}));
        }
    }
}

TEST(TitleEntrance, FadeScalesTheTintAndItsLastFrameIsStillScaled) {
    // The tint is multiplied by elapsed / 15000 and cut to whole numbers: at 7500, 255 gives 127
    // and 105 gives 52. At 20000, 255 gives 340, which wraps to 340 - 256 = 84, and 200 gives 266,
    // which wraps to 10. The end comes only after 15000, not at it.
    const struct {
        int32_t elapsed;
        Colour3 tint;
        bool finished;
    } cases[] = {
        {0, {0, 0, 0}, false},
        {7500, {127, 52, 100}, false},
        {1, {0, 0, 0}, false},
        {15000, {255, 105, 200}, false},
        {15001, {255, 105, 200}, true},
        // A frame long after the end still takes the product, whose low 8 bits wrap.
        {20000, {84, 140, 10}, true},
    };
    for (const auto& c : cases) {
        const EntranceFrame frame = entranceFrame(4, c.elapsed, {255, 105, 200});
        EXPECT_EQ(frame.tint, c.tint) << c.elapsed;
        EXPECT_EQ(frame.finished, c.finished) << c.elapsed;
        EXPECT_EQ(frame.ox, 0);
        EXPECT_EQ(frame.oy, 0);
    }
}

TEST(TitleRefreshRule, IntervalsComeFromThePeriodicValuesOnly) {
    // Refresh values 2 to 6 have intervals of their own; any other value here gets back the 777
    // passed in, including the neighbours 1 and 7 and a negative one.
    const struct {
        int8_t refresh;
        int32_t interval;
    } cases[] = {{2, 200}, {3, 100}, {4, 40},  {5, 20},   {6, 10},
                 {0, 777}, {1, 777}, {7, 777}, {-1, 777}, {127, 777}};
    for (const auto& c : cases) {
        EXPECT_EQ(refreshIntervalFor(c.refresh, 777), c.interval) << int{c.refresh};
    }
}

TEST(TitleRefreshRule, PeriodicValuesRenderOnlyWhenStrictlyMoreThanTheIntervalHasPassed) {
    // Exactly 40 ms after the last render is still too early for value 4, and 41 is enough,
    // pending or not. A clock behind the last render gives None. In the last row the difference is
    // 2^32 - 1, which in 32 bits would wrap to -1 and wrongly give None.
    const struct {
        int8_t refresh;
        bool pending;
        int32_t now;
        int32_t lastRender;
        TitleRefresh expected;
    } cases[] = {
        {4, false, 1040, 1000, TitleRefresh::None},
        {4, false, 1041, 1000, TitleRefresh::Periodic},
        {4, true, 1040, 1000, TitleRefresh::None},
        {4, true, 1041, 1000, TitleRefresh::Periodic},
        {2, false, 1200, 1000, TitleRefresh::None},
        {2, false, 1201, 1000, TitleRefresh::Periodic},
        {6, false, 1011, 1000, TitleRefresh::Periodic},
        {4, false, 999, 1000, TitleRefresh::None},
        {4, false, INT32_MAX, INT32_MIN, TitleRefresh::Periodic},
    };
    for (const auto& c : cases) {
        const int32_t interval = refreshIntervalFor(c.refresh, 0);
        EXPECT_EQ(decideTitleRefresh(c.refresh, c.pending, c.now, c.lastRender, interval),
                  c.expected)
            << int{c.refresh} << " at " << c.now;
    }
}

TEST(TitleRefreshRule, StillModesRenderOnceAfterPeriodicRenderingWhateverTheTime) {
    // Only the pending flag decides here: Single comes even at the very time of the last render,
    // None even 49000 ms later, past the interval of 40.
    for (int8_t refresh : {kRefreshColourCycle, kRefreshStill}) {
        for (int32_t now : {1000, 1001, 50000}) {
            EXPECT_EQ(decideTitleRefresh(refresh, true, now, 1000, 40), TitleRefresh::Single);
            EXPECT_EQ(decideTitleRefresh(refresh, false, now, 1000, 40), TitleRefresh::None);
        }
    }
}

TEST(TitleStart, PicksTheEntranceFromTheNextRandomNumberAndStartsTheClocks) {
    // The mode is the random number modulo 4, plus 1: 32766 leaves 2 and gives mode 3.
    const struct {
        int random;
        int8_t mode;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 1}, {32767, 4}, {32766, 3}};
    for (const auto& c : cases) {
        // Both fakes have to be in place before initTitleAnimation(), which takes its time and its
        // random number from them.
        setFakeClock(2500);
        feedRandom({c.random});
        initTitleAnimation();
        EXPECT_EQ(entranceMode, c.mode) << c.random;
        EXPECT_EQ(lastRenderTime, 2500);
        // The start lies 1 ms before the clock, so a frame drawn at that same time already has an
        // elapsed time of 1.
        EXPECT_EQ(entranceStart, 2499);
    }
    // The fake clock is shared by the whole process and would otherwise stay at 2500 for later
    // tests.
    clearFakeClock();
}

} // namespace
