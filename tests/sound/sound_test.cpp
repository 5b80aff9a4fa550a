// The menu sounds over SDL audio: loading, playing what the file holds at the output, restarts,
// refills of lost buffers, and silence without files or without a device.
#include "sound/menu_sound.h"
#include "sound/sound_buffer.h"
#include "sound/sound_device.h"

#include "platform/mixer.h"
#include "tests/sound/menu_sound_fixture.h"
#include "tests/sound/wav_fixture.h"
#include "tests/support/file_bytes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

using namespace wavfixture;

namespace {

// At 44,100 Hz, 2205 mono samples last 0.05 s. The output runs at the same rate, so sample i of
// the file is expected at output frame i, with no resampling between them.
TEST_F(MenuSoundTest, PlayGivesTheFileSamplesAtTheOutputOnce) {
    std::vector<int16_t> samples = markedSamples(2205);
    writeSound("menu1.wav", samples);
    ASSERT_EQ(loadMenuSound(moveSound, "menu1.wav"), S_OK);
    ASSERT_NE(moveSound.sound, nullptr);
    // The buffer holds the file's data at two bytes a sample, here 4410 bytes.
    EXPECT_EQ(moveSound.sound->bufferBytes, 2205u * 2);

    EXPECT_EQ(mixLeft(300), std::vector<int32_t>(300, 0)) << "nothing before the first play";
    playMenuSound(moveSound);
    EXPECT_TRUE(playing(moveSound));
    // Asking for 3000 frames runs 795 past the end of the sound, so this one block shows both the
    // whole sound and the silence that follows it.
    std::vector<int32_t> left = mixLeft(3000);
    expectCarried(left, 0, samples, samples.size());
    expectSilent(left, samples.size());
    EXPECT_FALSE(playing(moveSound)) << "one pass, no looping";
    expectSilent(mixLeft(3000), 0);
}

// The second play comes after 700 of the 2000 frames. It must begin again at sample 0, neither
// going on from 700 nor mixing with the rest of the first pass.
TEST_F(MenuSoundTest, ASecondPlayCutsTheFirstOffAndStartsAgain) {
    std::vector<int16_t> samples = markedSamples(2000);
    writeSound("menu1.wav", samples);
    ASSERT_EQ(loadMenuSound(moveSound, "menu1.wav"), S_OK);
    playMenuSound(moveSound);
    std::vector<int32_t> first = mixLeft(700);
    playMenuSound(moveSound);
    std::vector<int32_t> second = mixLeft(2500);
    expectCarried(first, 0, samples, 700);
    expectCarried(second, 0, samples, samples.size());
    // The last 500 of the 2500 frames must be silent. Had the first pass survived, its remaining
    // 1300 frames would have shown up in the comparison above.
    expectSilent(second, samples.size());
}

TEST_F(MenuSoundTest, BothSoundsMixTogether) {
    writeSound("menu1.wav", std::vector<int16_t>(100, 1000));
    writeSound("menu2.wav", std::vector<int16_t>(50, -300));
    ASSERT_EQ(loadMenuSound(moveSound, "menu1.wav"), S_OK);
    ASSERT_EQ(loadMenuSound(enterSound, "menu2.wav"), S_OK);
    playMenuSound(moveSound);
    playMenuSound(enterSound);
    std::vector<int32_t> left = mixLeft(200);
    // Mixing is plain addition. Frames 0 to 49 carry 1000 + (-300) = 700, and frames 50 to 99
    // carry 1000 alone, because the shorter sound has ended.
    for (size_t i = 0; i < 100; ++i) {
        ASSERT_TRUE(carries(left[i], i < 50 ? 700 : 1000)) << i;
    }
    expectSilent(left, 100);
}

// Each sound loads on its own: the E_FAIL for the first neither stops the second from loading nor
// shows up when the missing one is played.
TEST_F(MenuSoundTest, AMissingMoveSoundIsSilentAndTheEnterSoundStillPlays) {
    writeSound("menu2.wav", markedSamples(400));
    EXPECT_EQ(loadMenuSound(moveSound, kMoveSoundFile), E_FAIL);
    EXPECT_EQ(moveSound.sound, nullptr);
    ASSERT_EQ(loadMenuSound(enterSound, kEnterSoundFile), S_OK);

    playMenuSound(moveSound);
    expectSilent(mixLeft(500), 0);
    playMenuSound(enterSound);
    // The samples are generated a second time for the comparison, which relies on markedSamples()
    // giving the same series for the same count.
    expectCarried(mixLeft(500), 0, markedSamples(400), 400);
}

// The file is looked for first, and the "WAVE" resource of the same name is used when there is
// none. It goes through the same play path, so the 300 samples are expected unchanged.
TEST_F(MenuSoundTest, WithoutAFileTheResourceOfThatNameIsPlayed) {
    std::vector<int16_t> samples = markedSamples(300);
    ScopedResources resources({{"WAVE", "menu1.wav", pcmWave(1, 44100, 16, pcm16(samples))}});
    ASSERT_EQ(loadMenuSound(moveSound, "menu1.wav"), S_OK);
    playMenuSound(moveSound);
    std::vector<int32_t> left = mixLeft(400);
    expectCarried(left, 0, samples, samples.size());
    expectSilent(left, samples.size());
}

// A name that is not a regular file counts as missing: the built-in sound of that name plays, and
// a FIFO with no writer never holds start-up.
TEST_F(MenuSoundTest, ADirectoryOrAFifoNamedLikeTheSoundCountsAsMissing) {
    std::vector<int16_t> samples = markedSamples(300);
    ScopedResources resources({{"WAVE", "menu1.wav", pcmWave(1, 44100, 16, pcm16(samples))},
                               {"WAVE", "menu2.wav", pcmWave(1, 44100, 16, pcm16(samples))}});
    std::filesystem::create_directory(dir_.path("menu1.wav"));
    ScopedFifo fifo(dir_.path("menu2.wav"));
    ASSERT_EQ(loadMenuSound(moveSound, kMoveSoundFile), S_OK);
    ASSERT_EQ(loadMenuSound(enterSound, kEnterSoundFile), S_OK);
    EXPECT_FALSE(fifo.unblocked()) << "loading waited for a writer";
    for (MenuSound* sound : {&moveSound, &enterSound}) {
        ASSERT_NE(sound->sound, nullptr);
        EXPECT_FALSE(sound->sound->reader->resourceCopy.empty()) << "read from the resource";
        playMenuSound(*sound);
        // 400 frames outlast the 300-sample sound, so the first sound has ended before the loop
        // plays the second and the two never mix.
        std::vector<int32_t> left = mixLeft(400);
        expectCarried(left, 0, samples, samples.size());
        expectSilent(left, samples.size());
    }
}

TEST_F(MenuSoundTest, WithoutADeviceBothSoundsAreAbsentAndPlayingDoesNothing) {
    writeSound("menu1.wav", markedSamples(100));
    writeSound("menu2.wav", markedSamples(100));
    // SDL has no driver of this name, so opening the output fails. Both files exist, which keeps a
    // missing file from being the reason for the error.
    ScopedEnv noDriver("SDL_AUDIODRIVER", "brik-no-such-driver");
    EXPECT_EQ(loadMenuSound(moveSound, kMoveSoundFile), CO_E_NOTINITIALIZED);
    EXPECT_EQ(loadMenuSound(enterSound, kEnterSoundFile), CO_E_NOTINITIALIZED);
    EXPECT_EQ(moveSound.sound, nullptr);
    EXPECT_EQ(enterSound.sound, nullptr);
    // A failed load still leaves its device object in the MenuSound, with directSound null.
    // Releasing is what drops it, as the end of this test checks.
    ASSERT_NE(moveSound.device, nullptr);
    EXPECT_EQ(moveSound.device->directSound, nullptr);
    EXPECT_EQ(moveSound.device->setPrimaryBufferFormat(2, 44100, 32), CO_E_NOTINITIALIZED);
    playMenuSound(moveSound);
    playMenuSound(enterSound);
    int channels = 0;
    int rate = 0;
    int bits = 0;
    EXPECT_FALSE(mixerOutputFormatForTests(channels, rate, bits));
    releaseMenuSounds();
    EXPECT_EQ(moveSound.device, nullptr);
}

// The output is opened once for the run: a failure says why in one line and is not tried again,
// even when a device would now open.
TEST_F(MenuSoundTest, AnOutputThatFailedToOpenIsNotTriedAgainAndSaysSoOnce) {
    writeSound("menu1.wav", markedSamples(100));
    writeSound("menu2.wav", markedSamples(100));
    std::string printed;
    {
        ScopedEnv noDriver("SDL_AUDIODRIVER", "brik-no-such-driver");
        ::testing::internal::CaptureStderr();
        loadMenuSound(moveSound, kMoveSoundFile);
        loadMenuSound(enterSound, kEnterSoundFile);
        printed = ::testing::internal::GetCapturedStderr();
    }
    // Two loads fail but just one newline is printed: the second load finds the remembered failure
    // and neither tries nor reports again.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_EQ(printed.rfind("brikavela: no sound: ", 0), 0u) << printed;

    EXPECT_EQ(loadMenuSound(moveSound, kMoveSoundFile), CO_E_NOTINITIALIZED)
        << "the dummy driver would open now, but the run has no output";
    // Clearing the remembered failure is the one thing that changes between the refused load above
    // and the successful one below.
    forgetMixerOutputFailureForTests();
    EXPECT_EQ(loadMenuSound(moveSound, kMoveSoundFile), S_OK);
}

// SDL's audio, started for an output that then failed to open, is stopped with the sounds at the
// end of the run: no audio thread may outlive it.
TEST_F(MenuSoundTest, AudioLeftStartedByAFailedOpenStopsWhenTheSoundsAreReleased) {
    writeSound("menu1.wav", markedSamples(100));
    writeSound("menu2.wav", markedSamples(100));
    ScopedEnv disk("SDL_AUDIODRIVER", "disk");
    // The parent folder does not exist, so the disk driver starts but cannot create its file. That
    // leaves SDL's audio subsystem running with no open output, the state this test needs.
    ScopedEnv nowhere("SDL_DISKAUDIOFILE", dir_.path("no-such-folder/output.raw").c_str());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(loadMenuSound(moveSound, kMoveSoundFile), CO_E_NOTINITIALIZED);
    EXPECT_EQ(loadMenuSound(enterSound, kEnterSoundFile), CO_E_NOTINITIALIZED);
    ::testing::internal::GetCapturedStderr();
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the driver started; only its output failed";
    releaseMenuSounds();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // A second release finds nothing left to stop and must leave the subsystem count at zero.
    releaseMenuSounds();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// The order covers three states: a sound never loaded, one loaded and released, and both released
// again. The final play checks that a released sound is as silent as one never loaded.
TEST_F(MenuSoundTest, ReleaseIsSafeOnSoundsNeverLoadedAndTwice) {
    releaseMenuSound(moveSound);
    writeSound("menu2.wav", markedSamples(10));
    ASSERT_EQ(loadMenuSound(enterSound, "menu2.wav"), S_OK);
    releaseMenuSounds();
    releaseMenuSounds();
    EXPECT_EQ(enterSound.sound, nullptr);
    EXPECT_EQ(enterSound.device, nullptr);
    int channels = 0;
    int rate = 0;
    int bits = 0;
    EXPECT_FALSE(mixerOutputFormatForTests(channels, rate, bits)) << "the last release closes it";
    playMenuSound(enterSound);
}

TEST_F(MenuSoundTest, ALostBufferIsRestoredAndRefilledBeforeItPlays) {
    std::vector<int16_t> samples = markedSamples(500);
    writeSound("menu1.wav", samples);
    ASSERT_EQ(loadMenuSound(moveSound, "menu1.wav"), S_OK);
    // Three refusals: the restore loop has to wait twice before the memory comes back.
    loseMixerBufferForTests(moveSound.sound->buffer, 3);
    playMenuSound(moveSound);
    MixerBufferStatus status;
    // The status is read before any mixing, so it shows what play() itself did: the buffer is no
    // longer lost and is already playing.
    ASSERT_EQ(getMixerBufferStatus(moveSound.sound->buffer, status), MixerStatus::Ok);
    EXPECT_FALSE(status.lost);
    EXPECT_TRUE(status.playing);
    std::vector<int32_t> left = mixLeft(600);
    expectCarried(left, 0, samples, samples.size());
    expectSilent(left, samples.size());

    // Starting from true proves that restoreIfLost() writes the flag even when there is nothing to
    // restore. S_FALSE is its answer for a buffer that was not lost.
    bool restored = true;
    EXPECT_EQ(moveSound.sound->restoreIfLost(&restored), S_FALSE);
    EXPECT_FALSE(restored);
}

// A refill after a restore that gets less than the buffer (or nothing at all) pads with the
// silence of the sample size.
struct Refill {
    const char* label;
    uint16_t bits;
    bool nothingLeft; // the reader cannot go back and has nothing left; else it is shorter
    uint8_t silence;
};

class RefillTest : public MenuSoundTest, public ::testing::WithParamInterface<Refill> {};

TEST_P(RefillTest, MissingDataBecomesSilence) {
    const Refill& r = GetParam();
    // The same 400 bytes make 400 samples at 8 bits and 200 at 16, so the buffer is 400 bytes in
    // every case and only the silence value differs.
    Bytes full = countingBytes(400);
    Bytes shorter = Bytes(full.begin(), full.begin() + 100);
    // Setting the lowest bit makes every byte odd, while both silence values, 128 and 0, are even.
    // A kept byte can therefore not be mistaken for padding.
    for (uint8_t& b : shorter) {
        b |= 1; // never the silence byte
    }
    dir_.write("menu1.wav", pcmWave(1, 22050, r.bits, full));
    dir_.write("short.wav", pcmWave(1, 22050, r.bits, shorter));
    ASSERT_EQ(loadMenuSound(moveSound, "menu1.wav"), S_OK);
    SoundBuffer& sound = *moveSound.sound;
    if (r.nothingLeft) {
        // The first fill handed out every byte; a rewind that cannot find the data leaves none.
        sound.reader->riffChunk.dataOffset = 1ull << 40;
    } else {
        // Only the reader is swapped. The buffer keeps the 400 bytes it was created with, so the
        // refill gets 100 bytes and has to pad the other 300.
        auto replacement = std::make_unique<WaveReader>();
        ASSERT_EQ(replacement->open("short.wav"), S_OK);
        sound.reader = std::move(replacement);
    }
    // With no refusals the first restore succeeds, so play() goes straight to the refill that is
    // under test.
    loseMixerBufferForTests(sound.buffer, 0);
    EXPECT_EQ(sound.play(), S_OK);

    uint8_t* region = nullptr;
    uint32_t regionBytes = 0;
    // Locking the whole buffer gives a view of its raw bytes, before any conversion for the
    // output. They are copied out before the unlock.
    ASSERT_EQ(lockMixerBuffer(sound.buffer, 0, sound.bufferBytes, region, regionBytes),
              MixerStatus::Ok);
    ASSERT_EQ(regionBytes, 400u);
    Bytes held(region, region + regionBytes);
    unlockMixerBuffer(sound.buffer, region, regionBytes);
    // Either 0 or 100 bytes come from the reader, leaving 400 or 300 that must all hold the
    // silence byte.
    size_t kept = r.nothingLeft ? 0 : shorter.size();
    EXPECT_TRUE(std::equal(held.begin(), held.begin() + kept, shorter.begin()));
    EXPECT_EQ(Bytes(held.begin() + kept, held.end()), Bytes(400 - kept, r.silence));
}

// Silence depends on the sample size: 8-bit WAV samples are unsigned with their middle at 128,
// while 16-bit samples are signed with their middle at 0.
INSTANTIATE_TEST_SUITE_P(Silences, RefillTest,
                         ::testing::Values(Refill{"eightBitShorter", 8, false, 128},
                                           Refill{"eightBitNothing", 8, true, 128},
                                           Refill{"sixteenBitShorter", 16, false, 0},
                                           Refill{"sixteenBitNothing", 16, true, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(MenuSoundTest, EightBitHalfRateSoundIsConvertedForTheOutput) {
    // Unsigned 8-bit 192 is half of full scale upward; at 22,050 Hz it lasts twice the frames.
    dir_.write("menu1.wav", pcmWave(1, 22050, 8, Bytes(1000, 192)));
    ASSERT_EQ(loadMenuSound(moveSound, "menu1.wav"), S_OK);
    playMenuSound(moveSound);
    std::vector<int32_t> left = mixLeft(3000);
    size_t sounding = 0;
    for (int32_t v : left) {
        sounding += v != 0 ? 1 : 0;
    }
    // 1000 samples at 22,050 Hz become about 2000 frames at 44,100 Hz. The margin of 8 leaves room
    // for the resampler at the edges of the sound.
    EXPECT_NEAR(static_cast<double>(sounding), 2000.0, 8.0);
    // Frame 1000 is in the middle of the sound, away from both edges. The level follows from (192
    // - 128) / 128 = 0.5.
    EXPECT_NEAR(left[1000] / kFullScale, 0.5, 0.01);
}

TEST_F(MenuSoundTest, CreateSoundRefusesWhatItCannotPlay) {
    dir_.write("empty.wav", pcmWave(1, 8000, 8, {}));
    dir_.write("broken.wav", withRiffSize(pcmWave(1, 8000, 8, {1, 2}), 3));
    Bytes oddBlock = formatCore(1, 2, 8000, 16);
    // Byte 12 of the format is the low byte of the block size. Two channels of 16 bits need 4
    // bytes a frame, so 3 contradicts the other fields.
    oddBlock[12] = 3;
    dir_.write("block.wav", riffWave({chunk("fmt ", oddBlock), dataChunk(Bytes(30, 1))}));
    dir_.write("good.wav", pcmWave(1, 8000, 8, {1, 2}));

    SoundDevice noHold;
    std::unique_ptr<SoundBuffer> sound;
    EXPECT_EQ(noHold.createSound(&sound, "good.wav"), CO_E_NOTINITIALIZED);

    SoundDevice device;
    ASSERT_EQ(device.initialize(nullptr, DSSCL_PRIORITY), S_OK);
    EXPECT_EQ(device.setPrimaryBufferFormat(2, 44100, 32), S_OK);
    EXPECT_EQ(device.createSound(nullptr, "good.wav"), E_INVALIDARG);
    EXPECT_EQ(device.createSound(&sound, nullptr), E_INVALIDARG);
    struct Case {
        const char* file;
        HRESULT expected;
    };
    // A file that is missing, empty or malformed gives E_FAIL. One that can be read but describes
    // an unusable format gives E_INVALIDARG. In each case the caller's pointer stays null.
    for (Case c : {Case{"missing.wav", E_FAIL}, Case{"empty.wav", E_FAIL},
                   Case{"broken.wav", E_FAIL}, Case{"block.wav", E_INVALIDARG}}) {
        EXPECT_EQ(device.createSound(&sound, c.file), c.expected) << c.file;
        EXPECT_EQ(sound, nullptr) << c.file;
    }
    EXPECT_EQ(device.createSound(&sound, "good.wav"), S_OK);
    EXPECT_NE(sound, nullptr);
    sound.reset();
    device.release();
}

// A format is refused for its values (no channels, or 12 bits) whatever the state, and a valid one
// is refused when it differs from the current one while a buffer exists.
TEST_F(MenuSoundTest, OutputFormatChangesOnlyWhileNoBufferExists) {
    SoundDevice device;
    ASSERT_EQ(device.initialize(nullptr, DSSCL_PRIORITY), S_OK);
    EXPECT_EQ(device.setPrimaryBufferFormat(0, 44100, 32), E_INVALIDARG);
    EXPECT_EQ(device.setPrimaryBufferFormat(2, 44100, 12), E_INVALIDARG);
    ASSERT_EQ(device.setPrimaryBufferFormat(1, 22050, 16), S_OK);
    int channels = 0;
    int rate = 0;
    int bits = 0;
    ASSERT_TRUE(mixerOutputFormatForTests(channels, rate, bits));
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(bits, 16);
    dir_.write("s.wav", pcmWave(1, 22050, 16, pcm16({100, 200, 300})));
    std::unique_ptr<SoundBuffer> sound;
    ASSERT_EQ(device.createSound(&sound, "s.wav"), S_OK);
    EXPECT_EQ(device.setPrimaryBufferFormat(2, 44100, 32), E_INVALIDARG);
    EXPECT_EQ(device.setPrimaryBufferFormat(1, 22050, 16), S_OK) << "the same format is taken";
    // Destroying the only buffer lifts the restriction: the format refused two calls earlier is
    // now accepted.
    sound.reset();
    EXPECT_EQ(device.setPrimaryBufferFormat(2, 44100, 32), S_OK);
    device.release();
}

// A file whose data is shorter than one sample frame loads (its data is not empty) and plays
// nothing, before and after a refill.
TEST_F(MenuSoundTest, DataShorterThanOneFrameLoadsAndPlaysNothing) {
    // As a writer leaves it: one data byte and no pad byte after it.
    Bytes image = riffWave({pcmFormatChunk(1, 44100, 16), chunk("data", {0x7F}, false)});
    // The sum is 12 bytes of outer header, 24 of format chunk, 8 of data chunk header and 1 of
    // data. A pad byte would have made it 46.
    ASSERT_EQ(image.size(), 45u);
    dir_.write("menu1.wav", image);
    ASSERT_EQ(loadMenuSound(moveSound, kMoveSoundFile), S_OK);
    // The buffer size counts the data as it stands, not whole frames: 1 byte, where one 16-bit
    // mono frame takes 2.
    EXPECT_EQ(moveSound.sound->bufferBytes, 1u);
    playMenuSound(moveSound);
    expectSilent(mixLeft(100), 0);
    // Losing the buffer sends the next play through the restore and refill path, which also has to
    // cope with less than one frame.
    loseMixerBufferForTests(moveSound.sound->buffer, 0);
    playMenuSound(moveSound);
    EXPECT_FALSE(playing(moveSound));
    expectSilent(mixLeft(100), 0);
}

// The audio thread mixes while the main thread plays, stops, refills and releases: nothing the
// two share is touched outside the output lock (run under ThreadSanitizer to see it).
TEST_F(MenuSoundTest, PlayingWhileTheAudioThreadMixesIsSafe) {
    // Letting go of the hold makes SDL's audio thread do the mixing, where the other tests pull
    // frames themselves with mixLeft().
    holdMixerOutputForTests(false);
    writeSound("menu1.wav", markedSamples(300));
    writeSound("menu2.wav", markedSamples(3000));
    ASSERT_EQ(loadMenuSound(moveSound, kMoveSoundFile), S_OK);
    ASSERT_EQ(loadMenuSound(enterSound, kEnterSoundFile), S_OK);
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    // With a sleep of at least 0.5 ms a round, 250 ms allows at most about 500 rounds. The loop is
    // bounded by time, so a slow machine makes fewer rounds and does not run longer.
    for (int round = 0; std::chrono::steady_clock::now() < end; ++round) {
        playMenuSound(moveSound);
        if (round % 3 == 0) {
            playMenuSound(enterSound);
        }
        if (round % 50 == 0) {
            // One refusal makes the restore wait once while the audio thread keeps running. play()
            // is called directly so that its result can be checked.
            loseMixerBufferForTests(enterSound.sound->buffer, 1);
            EXPECT_EQ(enterSound.sound->play(), S_OK);
        }
        // The first release comes in round 199, right after the sound was started in the same
        // round, so its buffer may be freed in the middle of being mixed.
        if (round % 200 == 199) {
            releaseMenuSound(moveSound);
            ASSERT_EQ(loadMenuSound(moveSound, kMoveSoundFile), S_OK);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    EXPECT_NE(moveSound.sound, nullptr);
}

// SDL's disk driver writes whatever reaches the output to a file, in real time.
TEST(MenuSoundAtTheDevice, TheDiskDriverReceivesTheSoundOnce) {
    // This test does not use the fixture, so it sets up its own folder, resources and driver. The
    // driver variables must be set before the load, which is what opens the output.
    TempDir dir;
    ScopedWorkingDirectory cwd(dir.path(""));
    ScopedResources noResources({});
    std::string capture = dir.path("output.raw").string();
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", capture.c_str());
    std::vector<int16_t> samples = markedSamples(2205);
    dir.write("menu1.wav", pcmWave(1, 44100, 16, pcm16(samples)));

    ASSERT_EQ(loadMenuSound(moveSound, "menu1.wav"), S_OK);
    // The pause puts silence ahead of the sound in the capture. The 300 ms after the play are well
    // over the 50 ms the sound lasts, so its end reaches the file too.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    playMenuSound(moveSound);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The last release closes the output, so the capture is complete before it is read.
    releaseMenuSounds();

    Bytes raw = readFileBytes(capture);
    // Each sample takes 4 bytes and each stereo frame two samples, so frame f has its left side at
    // 2 * f and its right side at 2 * f + 1.
    std::vector<int32_t> frames(raw.size() / 4);
    std::memcpy(frames.data(), raw.data(), frames.size() * 4);
    ASSERT_GT(frames.size() / 2, samples.size());

    std::vector<size_t> starts;
    // Where the sound begins depends on timing, so every frame that leaves room for the whole
    // sound is tried. The first sample rules out most positions before the full comparison.
    for (size_t f = 0; f + samples.size() <= frames.size() / 2; ++f) {
        if (!carries(frames[2 * f], samples[0])) {
            continue;
        }
        bool all = true;
        for (size_t i = 0; i < samples.size() && all; ++i) {
            // The mono file must appear on both sides, so a position counts only if left and right
            // both carry every sample.
            all = carries(frames[2 * (f + i)], samples[i]) &&
                  carries(frames[2 * (f + i) + 1], samples[i]);
        }
        if (all) {
            starts.push_back(f);
        }
    }
    // No match would mean the sound was lost or altered, and two would mean it was played again.
    ASSERT_EQ(starts.size(), 1u);
    for (size_t f = 0; f < frames.size() / 2; ++f) {
        if (f < starts[0] || f >= starts[0] + samples.size()) {
            ASSERT_EQ(frames[2 * f], 0) << "frame " << f;
        }
    }
}

} // namespace
