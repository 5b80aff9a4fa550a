// What the menu-sound tests share: marked samples, a fixture on SDL's dummy driver that mixes the
// output by hand, and checks of what reaches the output.
#pragma once

#include "sound/menu_sound.h"
#include "tests/sound/wav_fixture.h"
#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wavfixture {

// Full scale of a 32-bit sample, as the output holds them (and 24- and 32-bit files widened).
constexpr double kFullScale = 2147483648.0;
// How far an output sample may lie from the level it stands for, in full scale: far below any
// decoding fault (a wrong width, sign or byte order is off by a large fraction) and above SDL's
// float rounding.
constexpr double kLevelTolerance = 1.0 / (1 << 20);

// Samples that are never zero, so they stand out against the output's silence.
std::vector<int16_t> markedSamples(size_t count);

// Whether a 32-bit output sample carries this 16-bit sample (SDL's conversion may be off by one
// in the low bits).
bool carries(int32_t output, int16_t sample);

// Checks that frames [from, from + count) carry the first count samples.
void expectCarried(const std::vector<int32_t>& left, size_t from,
                   const std::vector<int16_t>& samples, size_t count);

// Checks that every frame from `from` on is silent.
void expectSilent(const std::vector<int32_t>& left, size_t from);

// A working directory of its own with no built-in resources to fall back on, on the dummy audio
// driver; the audio thread is held so the test mixes the output itself. A failed opening of the
// output is forgotten before and after each test.
class MenuSoundTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a mono 16-bit 44,100 Hz file of these samples.
    void writeSound(const char* name, const std::vector<int16_t>& samples);

    // The next frames frames of the output (2 channels, 44,100 Hz, 32 bits), interleaved.
    std::vector<int32_t> mixFrames(int frames);

    // The next frames frames of the output, left channel only (the sounds are mono).
    std::vector<int32_t> mixLeft(int frames);

    static bool playing(MenuSound& s);

    // SDL's device-less driver that still runs the mixing, whatever the environment says.
    ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
    TempDir dir_;
    ScopedWorkingDirectory cwd_{dir_.path("")};
    ScopedResources noResources_{{}};
};

} // namespace wavfixture
