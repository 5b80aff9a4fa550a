#include "platform/clock.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <thread>

// The first values of the linear congruential generator (state × 214013 + 2531011, bits 16..30)
// after seeding with 1 and with 0, worked out by hand.
TEST(Random, FollowsTheLinearCongruentialSequence) {
    platformSrand(1);
    EXPECT_EQ(platformRand(), 41);
    EXPECT_EQ(platformRand(), 18467);
    EXPECT_EQ(platformRand(), 6334);
    EXPECT_EQ(platformRand(), 26500);
    platformSrand(0);
    EXPECT_EQ(platformRand(), 38);
    EXPECT_EQ(platformRand(), 7719);
}

TEST(Random, StaysWithinFifteenBitsAndTakesFedValuesFirst) {
    platformSrand(999);
    for (int i = 0; i < 100000; ++i) {
        int v = platformRand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, kRandMax);
    }
    feedRandom({7, 300});
    EXPECT_EQ(platformRand(), 7);
    EXPECT_EQ(platformRand(), 300);
}

// A state taken in the middle of a sequence, given back later, continues it where it was taken.
TEST(Random, ATakenStateContinuesTheSequence) {
    platformSrand(1);
    platformRand();
    const uint32_t taken = randomGeneratorState();
    platformSrand(12345);
    platformRand();
    setRandomGeneratorState(taken);
    EXPECT_EQ(platformRand(), 18467);
    EXPECT_EQ(platformRand(), 6334);
    // Values queued for a test stay queued across a change of state, and come first.
    feedRandom({7});
    EXPECT_TRUE(randomValuesFed());
    setRandomGeneratorState(taken);
    EXPECT_EQ(platformRand(), 7);
    EXPECT_FALSE(randomValuesFed());
    EXPECT_EQ(platformRand(), 18467);
}

// The clock counts wall time, not CPU time: a sleeping process still sees it advance.
TEST(Clock, CountsWallTimeAndObeysTheFakeClock) {
    clearFakeClock();
    int32_t before = processClockMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_GE(processClockMs() - before, 25);

    setFakeClock(1000);
    EXPECT_EQ(processClockMs(), 1000);
    advanceFakeClock(25);
    EXPECT_EQ(processClockMs(), 1025);
    clearFakeClock();
    EXPECT_GE(processClockMs(), before);
    int ms = systemTimeMilliseconds();
    EXPECT_GE(ms, 0);
    EXPECT_LT(ms, 1000);
}

// The loop's waits: never over before their deadline on the real clock, and on a fake clock a
// move to the deadline (never back).
TEST(Clock, SleepingEndsAtItsDeadlineOrMovesTheFakeClockThere) {
    clearFakeClock();
    for (int64_t waitUs : {-500, 0, 150, 900, 3000, 7000}) {
        int64_t deadline = processClockUs() + waitUs;
        sleepUntilProcessClockUs(deadline);
        EXPECT_GE(processClockUs(), deadline) << waitUs;
    }

    setFakeClock(1000);
    advanceFakeClockUs(250);
    EXPECT_EQ(processClockUs(), 1000250);
    EXPECT_EQ(processClockMs(), 1000);
    sleepUntilProcessClockUs(1001000);
    EXPECT_EQ(processClockUs(), 1001000);
    EXPECT_EQ(processClockMs(), 1001);
    sleepUntilProcessClockUs(900000);
    EXPECT_EQ(processClockUs(), 1001000);
    clearFakeClock();
}
