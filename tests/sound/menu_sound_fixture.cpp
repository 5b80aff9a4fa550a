/*
 * Builds recognisable samples, puts them in files for the tests to load, then pulls output frames
 * on the test's own thread and compares them with those samples. While the output is held, each
 * mix call continues where the last one stopped. The check helpers use fatal assertions, which
 * leave just the helper: the calling test goes on.
 */
#include "tests/sound/menu_sound_fixture.h"

#include "platform/mixer.h"
#include "sound/sound_buffer.h"

#include <cmath>
#include <cstdlib>

namespace wavfixture {

std::vector<int16_t> markedSamples(size_t count) {
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i) {
        // Magnitudes run from 500 * 8 = 4000 to at most 2499 * 8 = 19992, inside int16_t, and the
        // sign flips every 7 samples: sample 0 is 4000, sample 7 is -6072.
        out[i] = static_cast<int16_t>(((i * 37) % 2000 + 500) * ((i / 7) % 2 == 0 ? 8 : -8));
    }
    return out;
}

bool carries(int32_t output, int16_t sample) {
    // Dividing by 65536 brings the output back to 16-bit units; the difference may be one such
    // unit.
    return std::abs(static_cast<double>(output) / 65536.0 - sample) <= 1.0;
}

void expectCarried(const std::vector<int32_t>& left, size_t from,
                   const std::vector<int16_t>& samples, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        ASSERT_TRUE(carries(left[from + i], samples[i]))
            << "frame " << from + i << ": " << left[from + i] << " for sample " << samples[i];
    }
}

void expectSilent(const std::vector<int32_t>& left, size_t from) {
    for (size_t i = from; i < left.size(); ++i) {
        ASSERT_EQ(left[i], 0) << "frame " << i;
    }
}

void MenuSoundTest::SetUp() {
    forgetMixerOutputFailureForTests();
    holdMixerOutputForTests(true);
}

void MenuSoundTest::TearDown() {
    releaseMenuSounds();
    holdMixerOutputForTests(false);
    forgetMixerOutputFailureForTests();
}

void MenuSoundTest::writeSound(const char* name, const std::vector<int16_t>& samples) {
    dir_.write(name, pcmWave(1, 44100, 16, pcm16(samples)));
}

std::vector<int32_t> MenuSoundTest::mixFrames(int frames) {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    EXPECT_TRUE(mixerOutputFormatForTests(channels, rate, bits));
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(bits, 32);
    std::vector<int32_t> mixed(static_cast<size_t>(frames) * 2);
    mixMixerOutputForTests(mixed.data(), frames);
    return mixed;
}

std::vector<int32_t> MenuSoundTest::mixLeft(int frames) {
    std::vector<int32_t> mixed = mixFrames(frames);
    std::vector<int32_t> left;
    for (int i = 0; i < frames; ++i) {
        EXPECT_EQ(mixed[2 * i], mixed[2 * i + 1]) << "a mono sound plays on both sides";
        left.push_back(mixed[2 * i]);
    }
    return left;
}

bool MenuSoundTest::playing(MenuSound& s) {
    MixerBufferStatus status;
    // Needs a loaded sound, since s.sound is dereferenced.
    getMixerBufferStatus(s.sound->buffer, status);
    return status.playing;
}

} // namespace wavfixture
