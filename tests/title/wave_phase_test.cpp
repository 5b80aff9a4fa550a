// The wave phase brought below one turn at any uptime, bit for bit as repeated float subtraction.
#include "title/wave_phase.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

// 2 pi as the float the title subtracts (bits 0x40C90FDB), written out independently.
const float kTurn = std::bit_cast<float>(uint32_t{0x40C90FDB});

// The reduction as it reads: subtract while above, one float subtraction at a time.
float literalWrap(float phase) {
    while (phase > kTurn) {
        phase -= kTurn;
    }
    return phase;
}

::testing::AssertionResult sameBits(float start, float actual, float expected) {
    if (std::bit_cast<uint32_t>(actual) == std::bit_cast<uint32_t>(expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "from " << std::hexfloat << start << " got " << actual << " instead of " << expected;
}

// The floats next to value.
float up(float value) {
    return std::nextafter(value, std::numeric_limits<float>::infinity());
}
float down(float value) {
    return std::nextafter(value, 0.0f);
}

TEST(WavePhase, TheTurnItselfAndEverythingBelowStay) {
    EXPECT_EQ(kTurn, kPhaseWrap);
    for (float phase : {0.0f, -3.0f, 1.5f, down(kTurn), kTurn}) {
        EXPECT_TRUE(sameBits(phase, wrapWavePhase(phase), phase));
    }
    EXPECT_TRUE(sameBits(up(kTurn), wrapWavePhase(up(kTurn)), up(kTurn) - kTurn));
    EXPECT_TRUE(std::isnan(wrapWavePhase(std::numeric_limits<float>::quiet_NaN())));
}

// Around every binade boundary from 8 to 2^24 (the phase of a clock of 2^31 - 1 ms at the
// fastest wave is about 1.07e7), starting a few floats either side of it and in its middle.
TEST(WavePhase, StartsAtEveryBinadeBoundaryMatchTheLiteralLoop) {
    std::mt19937 random(20240611);
    for (int exponent = 2; exponent <= 24; ++exponent) {
        const float boundary = std::ldexp(1.0f, exponent);
        std::vector<float> starts = {boundary,         up(boundary),         up(up(boundary)),
                                     down(boundary),   down(down(boundary)), boundary + kTurn,
                                     boundary - kTurn, 1.5f * boundary};
        std::uniform_real_distribution<float> inBinade(boundary / 2, boundary);
        for (int k = 0; k < 4; ++k) {
            starts.push_back(inBinade(random));
        }
        for (float start : starts) {
            EXPECT_TRUE(sameBits(start, wrapWavePhase(start), literalWrap(start)));
        }
    }
}

// A literal run passes through every float it subtracts its way down to, and from each of them
// the loop ends on the same result: one run checks millions of starts, every step of every
// binade on the way, including each crossing into the binade below.
TEST(WavePhase, EveryPointOfLongLiteralRunsEndsTheSame) {
    for (float start : {16777215.0f, 10737418.0f, 4194305.25f}) {
        std::vector<float> trail;
        for (float phase = start; phase > kTurn; phase -= kTurn) {
            trail.push_back(phase);
        }
        const float end = literalWrap(start);
        size_t mismatches = 0;
        for (float point : trail) {
            if (!sameBits(point, wrapWavePhase(point), end) && ++mismatches <= 5) {
                ADD_FAILURE() << sameBits(point, wrapWavePhase(point), end).message();
            }
        }
        EXPECT_EQ(mismatches, 0u) << "of " << trail.size() << " points from " << start;
    }
}

// The phases the title paints: clock / D + column * 0.0125 as a float, for clocks sampled up to
// 2^31 - 1 ms (24.8 days), each wave speed and stamp columns across the image.
TEST(WavePhase, PhasesOfClocksUpToTheLastMillisecondMatchTheLiteralLoop) {
    std::vector<int32_t> clocks = {0, 1, 1000, 86400000, 864000000, 2073600000, 2147483647};
    for (int bit = 10; bit <= 30; ++bit) {
        clocks.push_back(int32_t{1} << bit);
        clocks.push_back((int32_t{1} << bit) - 1);
        clocks.push_back((int32_t{1} << bit) + 1);
    }
    std::mt19937 random(86400);
    std::uniform_int_distribution<int32_t> anyClock(0, 2147483647);
    for (int k = 0; k < 40; ++k) {
        clocks.push_back(anyClock(random));
    }
    for (int32_t clock : clocks) {
        for (int divisor : {600, 400, 200}) {
            for (float column : {8.0f, 8.3f, 100.75f, 263.11f, 519.9f}) {
                const float phase =
                    static_cast<float>(static_cast<double>(clock) / divisor + column * 0.0125f);
                EXPECT_TRUE(sameBits(phase, wrapWavePhase(phase), literalWrap(phase)))
                    << "clock " << clock << " divisor " << divisor;
            }
        }
    }
}

} // namespace
