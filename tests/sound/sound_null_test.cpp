// The menu sounds in a build whose audio output never opens: everything stays silent and safe.
#include "sound/menu_sound.h"
#include "sound/sound_buffer.h"
#include "sound/sound_device.h"

#include "tests/sound/wav_fixture.h"

#include <gtest/gtest.h>

using namespace wavfixture;

// Both files exist and hold valid data, so the error can only come from the output. A missing file
// gives E_FAIL instead, as the SDL tests show.
TEST(SilentBackend, MenuSoundsLoadAsAbsentAndPlayNothing) {
    TempDir dir;
    ScopedWorkingDirectory cwd(dir.path(""));
    dir.write("menu1.wav", pcmWave(1, 44100, 16, pcm16({1, 2, 3})));
    dir.write("menu2.wav", pcmWave(1, 44100, 16, pcm16({4, 5, 6})));
    EXPECT_EQ(loadMenuSound(moveSound, kMoveSoundFile), CO_E_NOTINITIALIZED);
    EXPECT_EQ(loadMenuSound(enterSound, kEnterSoundFile), CO_E_NOTINITIALIZED);
    EXPECT_EQ(moveSound.sound, nullptr);
    EXPECT_EQ(enterSound.sound, nullptr);
    // Playing a sound whose load failed must be a no-op, because its sound pointer is still null
    // here.
    playMenuSound(moveSound);
    playMenuSound(enterSound);
    releaseMenuSounds();
    EXPECT_EQ(moveSound.device, nullptr);
    EXPECT_EQ(enterSound.device, nullptr);
}

TEST(SilentBackend, DeviceCallsReportNoOutput) {
    SoundDevice device;
    // The failed initialize gives E_FAIL itself, while later calls on the same device give
    // CO_E_NOTINITIALIZED, and createSound leaves the caller's pointer null.
    EXPECT_EQ(device.initialize(nullptr, DSSCL_PRIORITY), E_FAIL);
    EXPECT_EQ(device.directSound, nullptr);
    EXPECT_EQ(device.setPrimaryBufferFormat(2, 44100, 32), CO_E_NOTINITIALIZED);
    std::unique_ptr<SoundBuffer> sound;
    EXPECT_EQ(device.createSound(&sound, "menu1.wav"), CO_E_NOTINITIALIZED);
    EXPECT_EQ(sound, nullptr);
}
