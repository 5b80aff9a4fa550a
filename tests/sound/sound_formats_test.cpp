// Sample encodings at the output: every encoding the menu sounds play reaches the mixer at the
// level the file gives, and compressed or malformed encodings are refused cleanly.
#include "sound/menu_sound.h"
#include "sound/sound_buffer.h"

#include "platform/mixer.h"
#include "tests/sound/menu_sound_fixture.h"
#include "tests/sound/wav_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

using namespace wavfixture;

namespace {

// Little-endian, with the top byte dropped: for values from -0x800000 to 0x7FFFFF it only repeats
// the sign. -0x400000 is 0xFFC00000 and is written as 00 00 C0.
Bytes le24(int32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16)};
}

Bytes floats(std::initializer_list<float> values) {
    Bytes out;
    for (float v : values) {
        // Going through the bit pattern keeps the values exact, NaN and infinity included, and
        // lets le32 set the byte order.
        Bytes b = le32(std::bit_cast<uint32_t>(v));
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

Bytes doubles(std::initializer_list<double> values) {
    Bytes out;
    for (double v : values) {
        auto bits = std::bit_cast<uint64_t>(v);
        // The low half goes first: 0.5 is 0x3FE0000000000000 and is written as six zero bytes,
        // then E0 3F.
        Bytes b =
            join({le32(static_cast<uint32_t>(bits)), le32(static_cast<uint32_t>(bits >> 32))});
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

// The encoder sets the sample's width, so one loop serves the 16-, 24- and 32-bit files.
Bytes words(std::initializer_list<int32_t> values, Bytes (*encode)(int32_t)) {
    Bytes out;
    for (int32_t v : values) {
        Bytes b = encode(v);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

// Gives le16 the signature words() takes; the cast keeps the two's complement bits, so -16384 is
// 0xC000, written 00 C0.
Bytes le16s(int32_t v) {
    return le16(static_cast<uint16_t>(v));
}

Bytes le32s(int32_t v) {
    return le32(static_cast<uint32_t>(v));
}

// One encoding: its "fmt " chunk, the data written in it, and the level of each frame as a
// fraction of full scale, left then right.
struct Encoding {
    const char* label;
    Bytes formatChunk;
    Bytes data;
    std::vector<double> levels;
};

std::vector<double> bothSides(std::initializer_list<double> mono) {
    std::vector<double> out;
    for (double v : mono) {
        out.push_back(v);
        out.push_back(v);
    }
    return out;
}

// Full scale is reached on the negative side only: -1.0 is exact in every integer width, but the
// highest 16-bit sample is 32767 / 32768, just short of 1.0.
const std::vector<double> kHalfQuarterFull = bothSides({0.5, -0.5, 0.25, -1.0});

std::vector<Encoding> encodings() {
    constexpr uint32_t kRate = 44100; // the output's rate: no resampling blurs the levels
    constexpr uint32_t kMono = 0x4;   // front centre
    constexpr uint32_t kStereo = 0x3; // front left, front right
    float nan = std::numeric_limits<float>::quiet_NaN();
    float inf = std::numeric_limits<float>::infinity();
    // The level is the sample over half its range: 16384 / 32768 = 0.5 and 0x400000 / 0x800000 =
    // 0.5. 8-bit samples are unsigned around 128, so 192 is 64 / 128 = 0.5 and 0 is -1.0. Twenty
    // valid bits fill the top of their 24-bit container, so those levels are worked out as for 24
    // bits. For floats, NaN is to come out as silence, and values beyond full scale as full scale
    // of the same sign.
    return {
        {"pcm8", pcmFormatChunk(1, kRate, 8), Bytes{192, 64, 160, 0}, kHalfQuarterFull},
        {"pcm16", pcmFormatChunk(1, kRate, 16), words({16384, -16384, 8192, -32768}, le16s),
         kHalfQuarterFull},
        {"pcm16Stereo",
         pcmFormatChunk(2, kRate, 16),
         words({16384, -8192, -32768, 32767}, le16s),
         {0.5, -0.25, -1.0, 32767.0 / 32768}},
        {"pcm24", pcmFormatChunk(1, kRate, 24),
         words({0x400000, -0x400000, 0x200000, -0x800000}, le24), kHalfQuarterFull},
        {"pcm24Top", pcmFormatChunk(1, kRate, 24), words({0x7FFFFF, 1, -1, 0x000100}, le24),
         bothSides({8388607.0 / 8388608, 1.0 / 8388608, -1.0 / 8388608, 256.0 / 8388608})},
        {"pcm32", pcmFormatChunk(1, kRate, 32),
         words({0x40000000, -0x40000000, 0x20000000, std::numeric_limits<int32_t>::min()}, le32s),
         kHalfQuarterFull},
        {"float32", formatChunkWithCount(3, 1, kRate, 32), floats({0.5f, -0.5f, 0.25f, -1.0f}),
         kHalfQuarterFull},
        {"float32Wild", formatChunkWithCount(3, 1, kRate, 32), floats({nan, inf, 2.0f, -3.0f}),
         bothSides({0.0, 1.0, 1.0, -1.0})},
        {"float64", formatChunkWithCount(3, 1, kRate, 64), doubles({0.5, -0.5, 0.25, -1.0}),
         kHalfQuarterFull},
        {"extensiblePcm16", extensibleFormatChunk(1, 1, kRate, 16, 16, kMono),
         words({16384, -16384, 8192, -32768}, le16s), kHalfQuarterFull},
        {"extensiblePcm24",
         extensibleFormatChunk(1, 2, kRate, 24, 24, kStereo),
         words({0x400000, -0x200000, -0x800000, 0x200000}, le24),
         {0.5, -0.25, -1.0, 0.25}},
        {"extensible20In24", extensibleFormatChunk(1, 1, kRate, 24, 20, kMono),
         words({0x400000, -0x400000, 0x200000, -0x800000}, le24), kHalfQuarterFull},
        {"extensiblePcm32", extensibleFormatChunk(1, 1, kRate, 32, 32, kMono),
         words({0x40000000, -0x40000000, 0x20000000, std::numeric_limits<int32_t>::min()}, le32s),
         kHalfQuarterFull},
        {"extensibleFloat32", extensibleFormatChunk(3, 1, kRate, 32, 32, kMono),
         floats({0.5f, -0.5f, 0.25f, -1.0f}), kHalfQuarterFull},
        {"extensibleFloat64", extensibleFormatChunk(3, 1, kRate, 64, 64, kMono),
         doubles({0.5, -0.5, 0.25, -1.0}), kHalfQuarterFull},
    };
}

// MenuSoundTest already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class EncodingTest : public MenuSoundTest, public ::testing::WithParamInterface<Encoding> {};

TEST_P(EncodingTest, ReachesTheOutputAtTheLevelTheFileGives) {
    const Encoding& e = GetParam();
    dir_.write("menu1.wav", riffWave({e.formatChunk, dataChunk(e.data)}));
    ASSERT_EQ(loadMenuSound(moveSound, kMoveSoundFile), S_OK);
    playMenuSound(moveSound);
    size_t frames = e.levels.size() / 2;
    // The levels list left and right in turn, like the mixed output, so both use one index. Four
    // mono samples give 8 levels and 4 frames; 54 frames are mixed, and the last 50 must be
    // silent.
    std::vector<int32_t> mixed = mixFrames(static_cast<int>(frames) + 50);
    for (size_t i = 0; i < e.levels.size(); ++i) {
        // The tolerance of 2^-20 is wider than one 24-bit step (2^-23), so for the samples 1 and
        // -1 this checks that the sign is kept, not the step itself.
        EXPECT_NEAR(mixed[i] / kFullScale, e.levels[i], kLevelTolerance)
            << "frame " << i / 2 << (i % 2 == 0 ? " left" : " right");
    }
    for (size_t i = e.levels.size(); i < mixed.size(); ++i) {
        ASSERT_EQ(mixed[i], 0) << "after the sound, sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Played, EncodingTest, ::testing::ValuesIn(encodings()),
                         [](const auto& info) { return std::string(info.param.label); });

// Compressed encodings, and headers that do not say plainly what the samples are, load as absent
// sounds: E_INVALIDARG, nothing to play.
struct Refused {
    const char* label;
    Bytes formatChunk;
};

// A "fmt " chunk with its block alignment replaced, as compressed formats give their own.
Bytes withBlockAlignment(Bytes formatChunk, uint16_t block) {
    constexpr size_t kBlockField = 8 + 12; // after the chunk header
    // The tag (2 bytes), channels (2), rate (4) and bytes per second (4) come first, 12 in all, so
    // this field is at bytes 20 and 21, low byte first: 65 is written 41 00.
    formatChunk[kBlockField] = static_cast<uint8_t>(block);
    formatChunk[kBlockField + 1] = static_cast<uint8_t>(block >> 8);
    return formatChunk;
}

std::vector<Refused> refusedEncodings() {
    // A rate inside the accepted range, so it is not what the other cases are refused for; the
    // last two cases sit 1 Hz outside that range at either end.
    constexpr uint32_t kRate = 8000;
    Bytes foreignGuid = extensibleFormatChunk(1, 1, kRate, 16, 16, 0x4);
    // The GUID begins with the format tag, which still says PCM, so this is refused only if the
    // rest of the GUID is compared too.
    foreignGuid.back() ^= 0x01; // the GUID's last byte
    return {
        {"msAdpcm", formatChunkWithCount(2, 1, kRate, 4)},
        {"imaAdpcm", formatChunkWithCount(0x11, 1, kRate, 4)},
        {"aLaw", formatChunkWithCount(6, 1, kRate, 8)},
        {"muLaw", formatChunkWithCount(7, 1, kRate, 8)},
        {"gsm610", withBlockAlignment(formatChunkWithCount(0x31, 1, kRate, 0), 65)},
        {"mp3", withBlockAlignment(formatChunkWithCount(0x55, 1, kRate, 0), 1)},
        {"extensibleMuLaw", extensibleFormatChunk(7, 1, kRate, 8, 8, 0x4)},
        {"extensibleAdpcm", extensibleFormatChunk(2, 1, kRate, 4, 4, 0x4)},
        {"extensibleForeignGuid", foreignGuid},
        {"extensibleWithoutItsFields", formatChunkWithCount(0xFFFE, 1, kRate, 16)},
        {"extensibleValidBitsPastTheContainer", extensibleFormatChunk(1, 1, kRate, 16, 17, 0x4)},
        {"float16", formatChunkWithCount(3, 1, kRate, 16)},
        {"float24", formatChunkWithCount(3, 1, kRate, 24)},
        {"pcm12", pcmFormatChunk(1, kRate, 12)},
        {"pcm64", pcmFormatChunk(1, kRate, 64)},
        {"nineChannels", pcmFormatChunk(9, kRate, 16)},
        {"rateBelow1000", pcmFormatChunk(1, 999, 16)},
        {"rateAbove384000", pcmFormatChunk(1, 384001, 16)},
    };
}

class RefusedTest : public MenuSoundTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedTest, LoadsAsAnAbsentSound) {
    // With 64 bytes of data present, it is the format and not a missing data chunk that the load
    // fails on.
    dir_.write("menu1.wav", riffWave({GetParam().formatChunk, dataChunk(countingBytes(64))}));
    EXPECT_EQ(loadMenuSound(moveSound, kMoveSoundFile), E_INVALIDARG);
    EXPECT_EQ(moveSound.sound, nullptr);
    playMenuSound(moveSound);
    // Playing an absent sound must do nothing, yet mixLeft still expects the output to be open in
    // its usual format after the failed load.
    expectSilent(mixLeft(100), 0);
}

INSTANTIATE_TEST_SUITE_P(NotPlayed, RefusedTest, ::testing::ValuesIn(refusedEncodings()),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
