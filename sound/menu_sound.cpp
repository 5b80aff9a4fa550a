#include "sound/menu_sound.h"

#include "platform/mixer.h"
#include "sound/sound_buffer.h"
#include "sound/sound_device.h"

// Defined in this order so that static clean-up, should it ever be left to release them, goes
// enter sound first, as the explicit release does.
MenuSound moveSound;
MenuSound enterSound;

HRESULT loadMenuSound(MenuSound& menuSound, const char* fileName) {
    releaseMenuSound(menuSound);
    menuSound.device = std::make_unique<SoundDevice>();
    // Without an output both calls fail and createSound says so; the game then plays silently.
    menuSound.device->initialize(nullptr, DSSCL_PRIORITY);
    menuSound.device->setPrimaryBufferFormat(kPrimaryChannels, kPrimarySamplesPerSecond,
                                             kPrimaryBitsPerSample);
    return menuSound.device->createSound(&menuSound.sound, fileName);
}

void playMenuSound(MenuSound& menuSound) {
    if (menuSound.sound == nullptr) {
        return;
    }
    menuSound.sound->stop();
    menuSound.sound->rewindPlayback();
    menuSound.sound->play();
}

void releaseMenuSound(MenuSound& menuSound) {
    menuSound.sound.reset();
    if (menuSound.device != nullptr) {
        menuSound.device->release();
        menuSound.device.reset();
    }
}

void releaseMenuSounds() {
    releaseMenuSound(enterSound);
    releaseMenuSound(moveSound);
    endMixerOutput();
}
