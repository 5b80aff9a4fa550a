// WAV files as sox writes them (tests/sound/sox/, made by make-sox-files.sh there), played as the
// move sound through SDL's disk audio driver: what reaches the device is what the file holds.
#include "sound/menu_sound.h"
#include "sound/sound_buffer.h"

#include "platform/mixer.h"
#include "tests/sound/menu_sound_fixture.h"
#include "tests/sound/wav_fixture.h"
#include "tests/support/file_bytes.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>

using namespace wavfixture;

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kOutputRate = 44100;
// Every file holds 0.05 s of a 441 Hz sine at half scale, its second channel (if any) 882 Hz.
constexpr double kSeconds = 0.05;
constexpr double kFirstTone = 441;
constexpr double kSecondTone = 882;
constexpr double kHalfScaleSineRms = 0.5 / 1.4142135623730951;

enum class Samples { U8, S16, S24, S32, F32, F64 };

struct SoxFile {
    const char* name;
    Samples samples;
    uint16_t channels;
    uint32_t rate;
};

uint32_t le32At(const Bytes& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The bytes of the file's first chunk of this identifier, up to the end of the file: a walk over
// the chunks after the 12-byte outer header, as a player would make it.
Bytes chunkBytes(const Bytes& file, const char* id) {
    for (size_t at = 12; at + 8 <= file.size();) {
        uint32_t size = le32At(file, at + 4);
        if (std::memcmp(file.data() + at, id, 4) == 0) {
            size_t end = std::min<size_t>(file.size(), at + 8 + uint64_t{size});
            return Bytes(file.begin() + long(at + 8), file.begin() + long(end));
        }
        at += 8 + uint64_t{size} + (size & 1u);
    }
    return {};
}

// The sample rate the file's "fmt " chunk gives; 0 when it has none.
uint32_t headerRate(const Bytes& file) {
    constexpr size_t kRateField = 4; // after the format tag and the channel count
    Bytes format = chunkBytes(file, "fmt ");
    return format.size() >= kRateField + 4 ? le32At(format, kRateField) : 0;
}

// Each sample of the data as a fraction of full scale, decoded by what the table says it is.
std::vector<double> decode(const Bytes& data, Samples kind) {
    std::vector<double> out;
    switch (kind) {
    case Samples::U8:
        for (uint8_t b : data) {
            out.push_back((b - 128) / 128.0);
        }
        break;
    case Samples::S16:
        for (size_t i = 0; i + 2 <= data.size(); i += 2) {
            out.push_back(static_cast<int16_t>(data[i] | data[i + 1] << 8) / 32768.0);
        }
        break;
    case Samples::S24:
        for (size_t i = 0; i + 3 <= data.size(); i += 3) {
            auto word = static_cast<int32_t>(static_cast<uint32_t>(data[i]) << 8 |
                                             static_cast<uint32_t>(data[i + 1]) << 16 |
                                             static_cast<uint32_t>(data[i + 2]) << 24);
            out.push_back(word / kFullScale);
        }
        break;
    case Samples::S32:
        for (size_t i = 0; i + 4 <= data.size(); i += 4) {
            out.push_back(static_cast<int32_t>(le32At(data, i)) / kFullScale);
        }
        break;
    case Samples::F32:
        for (size_t i = 0; i + 4 <= data.size(); i += 4) {
            out.push_back(std::bit_cast<float>(le32At(data, i)));
        }
        break;
    case Samples::F64:
        for (size_t i = 0; i + 8 <= data.size(); i += 8) {
            uint64_t bits = le32At(data, i) | uint64_t{le32At(data, i + 4)} << 32;
            out.push_back(std::bit_cast<double>(bits));
        }
        break;
    }
    return out;
}

// What the disk driver wrote while the file played once as the move sound: interleaved stereo,
// 32-bit samples at 44,100 Hz.
std::vector<int32_t> playAtTheDiskDriver(const Bytes& file) {
    TempDir dir;
    ScopedWorkingDirectory cwd(dir.path(""));
    ScopedResources noResources({});
    std::string capture = dir.path("output.raw").string();
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", capture.c_str());
    dir.write(kMoveSoundFile, file);
    forgetMixerOutputFailureForTests();

    EXPECT_EQ(loadMenuSound(moveSound, kMoveSoundFile), S_OK);
    if (moveSound.sound == nullptr) {
        releaseMenuSounds();
        return {};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    playMenuSound(moveSound);
    auto giveUp = Clock::now() + std::chrono::seconds(10);
    MixerBufferStatus status;
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        getMixerBufferStatus(moveSound.sound->buffer, status);
    } while (status.playing && Clock::now() < giveUp);
    // The driver writes what was mixed after the mixing: a few more buffers reach the file.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    releaseMenuSounds();

    Bytes raw = readFileBytes(capture);
    std::vector<int32_t> samples(raw.size() / 4);
    std::memcpy(samples.data(), raw.data(), samples.size() * 4);
    return samples;
}

// The first and last frames whose either side is louder than level.
struct Span {
    long first = -1;
    long last = -1;
};

Span loudSpan(const std::vector<int32_t>& stereo, double level) {
    Span span;
    for (size_t f = 0; 2 * f + 1 < stereo.size(); ++f) {
        if (std::abs(stereo[2 * f] / kFullScale) > level ||
            std::abs(stereo[2 * f + 1] / kFullScale) > level) {
            span.first = span.first < 0 ? static_cast<long>(f) : span.first;
            span.last = static_cast<long>(f);
        }
    }
    return span;
}

int zeroCrossings(const std::vector<int32_t>& stereo, int side, const Span& span) {
    int crossings = 0;
    for (long f = span.first + 1; f <= span.last; ++f) {
        crossings += (stereo[2 * f + side] >= 0) != (stereo[2 * (f - 1) + side] >= 0) ? 1 : 0;
    }
    return crossings;
}

double rms(const std::vector<int32_t>& stereo, int side, const Span& span) {
    double sum = 0;
    for (long f = span.first; f <= span.last; ++f) {
        double v = stereo[2 * f + side] / kFullScale;
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(span.last - span.first + 1));
}

std::string fixturePath(const char* name) {
    return std::string(BRIK_SOX_FILES_DIR) + "/" + name;
}

class SoxAtTheOutputRate : public ::testing::TestWithParam<SoxFile> {
  protected:
    void TearDown() override { forgetMixerOutputFailureForTests(); }
};

// At the output's rate nothing is resampled: every frame reaches the device at the level the
// file gives, mono on both sides, once, with silence around it.
TEST_P(SoxAtTheOutputRate, EveryFrameReachesTheDevice) {
    const SoxFile& f = GetParam();
    Bytes file = readFileBytes(fixturePath(f.name));
    ASSERT_EQ(headerRate(file), f.rate) << "the file is not the one the table describes";
    std::vector<double> levels = decode(chunkBytes(file, "data"), f.samples);
    ASSERT_EQ(levels.size(), size_t{2205} * f.channels) << "0.05 s at 44,100 Hz";
    std::vector<double> expected; // stereo frames
    for (size_t frame = 0; frame < levels.size() / f.channels; ++frame) {
        expected.push_back(levels[frame * f.channels]);
        expected.push_back(levels[frame * f.channels + (f.channels > 1 ? 1 : 0)]);
    }
    std::vector<int32_t> heard = playAtTheDiskDriver(file);
    size_t firstSounding = 0;
    while (firstSounding < expected.size() && expected[firstSounding] == 0) {
        ++firstSounding;
    }
    size_t heardFirst = 0;
    while (heardFirst < heard.size() && heard[heardFirst] == 0) {
        ++heardFirst;
    }
    ASSERT_LT(heardFirst, heard.size()) << "nothing reached the device";
    // Both are sample indices into interleaved stereo; the sound starts on a frame boundary.
    size_t start = (heardFirst - firstSounding) / 2 * 2;
    ASSERT_LE(start + expected.size(), heard.size()) << "the sound was cut off";
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_NEAR(heard[start + i] / kFullScale, expected[i], kLevelTolerance)
            << "frame " << i / 2 << (i % 2 == 0 ? " left" : " right");
    }
    for (size_t i = 0; i < heard.size(); ++i) {
        if (i < start || i >= start + expected.size()) {
            ASSERT_EQ(heard[i], 0) << "sample " << i << " outside the sound";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SoxAtTheOutputRate,
    ::testing::Values(SoxFile{"s16_stereo_44100.wav", Samples::S16, 2, 44100},
                      SoxFile{"s24_mono_44100_plain.wav", Samples::S24, 1, 44100},
                      SoxFile{"s24_stereo_44100.wav", Samples::S24, 2, 44100},
                      SoxFile{"s32_mono_44100.wav", Samples::S32, 1, 44100},
                      SoxFile{"f32_mono_44100_plain.wav", Samples::F32, 1, 44100},
                      SoxFile{"f64_mono_44100.wav", Samples::F64, 1, 44100}),
    [](const auto& info) {
        std::string name = info.param.name;
        return name.substr(0, name.find('.'));
    });

class SoxResampled : public SoxAtTheOutputRate {};

// At other rates the device gets the same tones: as long, at the same pitch, at the same level
// (the second channel on the right; six channels mixed down to two).
TEST_P(SoxResampled, TheToneReachesTheDeviceAtItsPitchAndLength) {
    const SoxFile& f = GetParam();
    Bytes file = readFileBytes(fixturePath(f.name));
    ASSERT_EQ(headerRate(file), f.rate) << "the file is not the one the table describes";
    std::vector<int32_t> heard = playAtTheDiskDriver(file);
    Span span = loudSpan(heard, 0.01);
    ASSERT_GE(span.first, 0) << "nothing reached the device";
    double frames = static_cast<double>(span.last - span.first + 1);
    EXPECT_NEAR(frames, kSeconds * kOutputRate, 0.02 * kSeconds * kOutputRate + 40);
    double second = f.channels > 1 ? kSecondTone : kFirstTone;
    EXPECT_NEAR(zeroCrossings(heard, 0, span), 2 * kFirstTone * kSeconds, 3.0) << "left";
    EXPECT_NEAR(zeroCrossings(heard, 1, span), 2 * second * kSeconds, 3.0) << "right";
    for (int side : {0, 1}) {
        if (f.channels <= 2) {
            EXPECT_NEAR(rms(heard, side, span), kHalfScaleSineRms, 0.1 * kHalfScaleSineRms);
        } else {
            // Mixing six channels down to two scales each of them down by some factor.
            EXPECT_GT(rms(heard, side, span), 0.2 * kHalfScaleSineRms);
            EXPECT_LT(rms(heard, side, span), 1.1 * kHalfScaleSineRms);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SoxResampled,
    ::testing::Values(SoxFile{"u8_mono_8000.wav", Samples::U8, 1, 8000},
                      SoxFile{"f32_stereo_48000.wav", Samples::F32, 2, 48000},
                      SoxFile{"s16_6ch_48000.wav", Samples::S16, 6, 48000},
                      SoxFile{"s16_mono_11025_streamed.wav", Samples::S16, 1, 11025},
                      SoxFile{"s16_mono_22050_ffff.wav", Samples::S16, 1, 22050}),
    [](const auto& info) {
        std::string name = info.param.name;
        return name.substr(0, name.find('.'));
    });

class SoxCompressed : public MenuSoundTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SoxCompressed, IsRefusedAndPlaysNothing) {
    dir_.write(kMoveSoundFile, readFileBytes(fixturePath(GetParam())));
    EXPECT_EQ(loadMenuSound(moveSound, kMoveSoundFile), E_INVALIDARG);
    EXPECT_EQ(moveSound.sound, nullptr);
    playMenuSound(moveSound);
    expectSilent(mixLeft(200), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, SoxCompressed,
                         ::testing::Values("ima_adpcm.wav", "ms_adpcm.wav", "mu_law.wav",
                                           "a_law.wav", "gsm.wav"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
