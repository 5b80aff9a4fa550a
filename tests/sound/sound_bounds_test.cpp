// How much of a file a menu sound holds: its first 10 s, no more than 4 MiB as written or once
// converted for the output, and no more frames than 8 MiB hold as the converter's 32-bit samples,
// whatever size the file has or claims.
#include "sound/menu_sound.h"
#include "sound/sound_buffer.h"
#include "sound/sound_device.h"

#include "platform/mixer.h"
#include "tests/sound/menu_sound_fixture.h"
#include "tests/sound/wav_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

using namespace wavfixture;

namespace {

// The last frame of an interleaved output whose left channel is louder than level (full scale);
// -1 when none is.
long lastLoudFrame(const std::vector<int32_t>& mixed, int channels, double level) {
    long last = -1;
    for (size_t f = 0; f * channels < mixed.size(); ++f) {
        if (std::abs(mixed[f * channels] / kFullScale) > level) {
            last = static_cast<long>(f);
        }
    }
    return last;
}

long loudFrames(const std::vector<int32_t>& mixed, int channels, double level) {
    long count = 0;
    for (size_t f = 0; f * channels < mixed.size(); ++f) {
        count += std::abs(mixed[f * channels] / kFullScale) > level ? 1 : 0;
    }
    return count;
}

struct Limit {
    uint16_t tag;
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
    uint32_t bytes; // worked out by hand below
};

TEST_F(MenuSoundTest, ABufferHoldsTheFirstTenSecondsWithinItsBounds) {
    SoundDevice device;
    ASSERT_EQ(device.initialize(nullptr, DSSCL_PRIORITY), S_OK);
    // On the menu sounds' output (2 channels, 44,100 Hz, 32 bits: 8 bytes a frame) 4 MiB converted
    // is 524,288 frames, over 11 s of any rate; in the converter a frame of one or two channels
    // takes 8 bytes (two 32-bit samples), so 8 MiB there is 1,048,576 frames, one of eight
    // channels 32 bytes. Time, the written size or the converter's decide.
    const Limit onStereo[] = {
        {1, 2, 44100, 16, 441000 * 4}, // 10 s
        {1, 1, 1000, 8, 10000},        // 10 s
        {1, 8, 384000, 32, 4194304},   // 131,072 frames of 32 bytes: 4 MiB written
        {3, 8, 384000, 64, 4194304},   // 65,536 frames of 64 bytes
        {1, 1, 384000, 8, 1048576},    // 1,048,576 frames: 8 MiB in the converter (2.7 s)
        {1, 2, 384000, 16, 4194304},   // 1,048,576 frames of 4 bytes: both
        {1, 8, 44100, 8, 2097152},     // 262,144 frames: 8 MiB of eight channels converting
        {3, 1, 22050, 32, 220500 * 4}, // 10 s
        {2, 1, 22050, 4, 0},           // not played
        {1, 2, 44100, 16 + 1, 0},      // not played
    };
    for (const Limit& l : onStereo) {
        MixerPcmFormat f{l.tag, l.channels, l.rate, static_cast<uint16_t>(l.channels * l.bits / 8),
                         l.bits};
        EXPECT_EQ(mixerBufferByteLimit(device.directSound, f), l.bytes)
            << l.channels << " x " << l.bits << " bits at " << l.rate;
    }
    // On an output of 8 channels at 384,000 Hz (32 bytes a frame), 4 MiB converted is 131,072
    // frames; one is kept spare for rounding: 131,071 * 1000 / 384,000 = 341.33 frames at 1 kHz.
    ASSERT_EQ(device.setPrimaryBufferFormat(8, 384000, 32), S_OK);
    MixerPcmFormat slow{1, 1, 1000, 1, 8};
    EXPECT_EQ(mixerBufferByteLimit(device.directSound, slow), 341u);
    device.release();
    EXPECT_EQ(mixerBufferByteLimit(nullptr, slow), 0u);
}

// A long slow file (700 KB of 8-bit samples at 1,000 Hz, 700 s) plays its first 10 s: 441,000
// output frames.
TEST_F(MenuSoundTest, ALongFilePlaysItsFirstTenSeconds) {
    dir_.write("menu1.wav", pcmWave(1, 1000, 8, Bytes(700000, 192)));
    ASSERT_EQ(loadMenuSound(moveSound, kMoveSoundFile), S_OK);
    EXPECT_EQ(moveSound.sound->bufferBytes, 10000u);
    playMenuSound(moveSound);
    std::vector<int32_t> mixed = mixFrames(441000 + 2000);
    EXPECT_NEAR(static_cast<double>(loudFrames(mixed, 2, 0.25)), 441000.0, 50.0);
    EXPECT_NEAR(mixed[2 * 200000] / kFullScale, 0.5, 0.01);
}

// A 3 GB sparse file of 8 channels at 384 kHz: the sound is its first 4 MiB (131,072 frames of 32
// bytes), which last 131,072 * 44,100 / 384,000 = 15,052.8 output frames.
TEST_F(MenuSoundTest, AFileOfGigabytesPlaysItsFirstFourMebibytes) {
    constexpr uint16_t kChannels = 8;
    constexpr uint32_t kFrameBytes = kChannels * 4;
    constexpr uint64_t kDataBytes = 3000000000ull;
    constexpr uint64_t kBoundFrames = 131072;
    Bytes header = riffWave({pcmFormatChunk(kChannels, 384000, 32), chunkClaiming("data", 0, {})});
    header = withRiffSize(header, static_cast<uint32_t>(header.size() - 8 + kDataBytes));
    Bytes sizeField = le32(static_cast<uint32_t>(kDataBytes));
    std::copy(sizeField.begin(), sizeField.end(), header.end() - 4);
    std::string path = dir_.write("menu1.wav", header);

    // Half scale on every channel for the last 1,000 frames inside the bound and the first 1,000
    // past it; silence everywhere else (the file's holes).
    Bytes loud;
    for (uint32_t i = 0; i < 2000 * kChannels; ++i) {
        Bytes s = le32(0x40000000);
        loud.insert(loud.end(), s.begin(), s.end());
    }
    int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(header.size() + kDataBytes)), 0);
    off_t at = static_cast<off_t>(header.size() + (kBoundFrames - 1000) * kFrameBytes);
    ASSERT_EQ(::pwrite(fd, loud.data(), loud.size(), at), static_cast<ssize_t>(loud.size()));
    ::close(fd);

    ASSERT_EQ(loadMenuSound(moveSound, kMoveSoundFile), S_OK);
    EXPECT_EQ(moveSound.sound->reader->dataSize, kDataBytes);
    EXPECT_EQ(moveSound.sound->bufferBytes, kBoundFrames * kFrameBytes);
    playMenuSound(moveSound);
    std::vector<int32_t> mixed = mixFrames(40000);
    long last = lastLoudFrame(mixed, 2, 0.05);
    EXPECT_NEAR(static_cast<double>(last), 15052.8, 10.0);
    EXPECT_NEAR(static_cast<double>(loudFrames(mixed, 2, 0.05)), 1000 * 44100.0 / 384000, 10.0);
}

// 10 s of 8-bit mono at 384 kHz is 3.84 MB in the file but 30.7 MB in the converter: the sound is
// its first 1,048,576 frames (8 MiB there), which last 1,048,576 * 44,100 / 384,000 = 120,422.4
// output frames. The 1,000 frames before the bound are loud, and so are the 1,000 after it.
TEST_F(MenuSoundTest, AFastSoundIsBoundByItsFramesNotItsBytes) {
    constexpr uint32_t kRate = 384000;
    constexpr uint32_t kBoundFrames = 1048576;
    Bytes samples(10 * kRate, 128); // silence
    std::fill(samples.begin() + (kBoundFrames - 1000), samples.begin() + (kBoundFrames + 1000),
              Bytes::value_type{192});
    dir_.write("menu1.wav", pcmWave(1, kRate, 8, samples));
    ASSERT_EQ(loadMenuSound(moveSound, kMoveSoundFile), S_OK);
    EXPECT_EQ(moveSound.sound->bufferBytes, kBoundFrames);
    playMenuSound(moveSound);
    std::vector<int32_t> mixed = mixFrames(130000);
    EXPECT_NEAR(static_cast<double>(lastLoudFrame(mixed, 2, 0.25)), 120422.4, 10.0);
    EXPECT_NEAR(static_cast<double>(loudFrames(mixed, 2, 0.25)), 1000 * 44100.0 / kRate, 10.0);
}

// With an output of 8 channels at 384 kHz a 10 s sound at 1 kHz would take 122 MB converted; it
// holds 341 frames, which convert to no more than 4 MiB.
TEST_F(MenuSoundTest, TheConvertedSizeIsBoundOnALargeOutput) {
    dir_.write("slow.wav", pcmWave(1, 1000, 8, Bytes(10000, 192)));
    SoundDevice device;
    ASSERT_EQ(device.initialize(nullptr, DSSCL_PRIORITY), S_OK);
    ASSERT_EQ(device.setPrimaryBufferFormat(8, 384000, 32), S_OK);
    std::unique_ptr<SoundBuffer> sound;
    ASSERT_EQ(device.createSound(&sound, "slow.wav"), S_OK);
    EXPECT_EQ(sound->bufferBytes, 341u);
    ASSERT_EQ(sound->play(), S_OK);
    constexpr int kChannels = 8;
    std::vector<int32_t> mixed(300000 * kChannels);
    mixMixerOutputForTests(mixed.data(), 300000);
    long sounding = lastLoudFrame(mixed, kChannels, 0.25) + 1;
    EXPECT_LE(sounding, 131072) << "4 MiB of 32-byte frames";
    EXPECT_NEAR(static_cast<double>(sounding), 341 * 384.0, 400.0);
    sound.reset();
    device.release();
}

} // namespace
