/*
 * Keeps one record of a device, its sound buffers and two flags, which the functions here share.
 * Enabling loads the whole set once; after that, switching only changes a flag, and playing picks
 * a buffer by the enum's value.
 */
#include "sound/game_sounds.h"

#include "sound/sound_buffer.h"
#include "sound/sound_device.h"

#include <array>
#include <memory>

// Must stay in the order of GameSound, whose values index it: Cascade is 7 and finds
// "cascade.wav".
const char* const kGameSoundResources[kGameSoundCount] = {
    "landing.wav", "rows1.wav", "rows2.wav",   "rows3.wav",    "rows4.wav",
    "run3.wav",    "run4.wav",  "cascade.wav", "gameover.wav", "result.wav",
};

namespace {

// One hold on the output for all of them, declared first so that it goes after the sounds.
struct GameSounds {
    std::unique_ptr<SoundDevice> device;
    std::array<std::unique_ptr<SoundBuffer>, kGameSoundCount> sounds;
    bool loaded = false;
    bool enabled = false;
};
GameSounds gameSounds;

void loadGameSounds() {
    GameSounds& g = gameSounds;
    // Set before anything is tried, so a load that fails is not repeated at each enable, only
    // after a release.
    g.loaded = true;
    g.device = std::make_unique<SoundDevice>();
    // Without an output the sounds stay empty, and play stays silent as the menu's does.
    g.device->initialize(nullptr, DSSCL_PRIORITY);
    g.device->setPrimaryBufferFormat(kPrimaryChannels, kPrimarySamplesPerSecond,
                                     kPrimaryBitsPerSample);
    for (int i = 0; i < kGameSoundCount; ++i) {
        g.device->createSound(&g.sounds[static_cast<size_t>(i)], kGameSoundResources[i],
                              WaveSource::ResourceOnly);
    }
}

} // namespace

void enableGameSounds(bool on) {
    gameSounds.enabled = on;
    if (on && !gameSounds.loaded) {
        loadGameSounds();
    }
}

bool gameSoundsEnabled() {
    return gameSounds.enabled;
}

void playGameSound(GameSound sound) {
    const auto index = static_cast<size_t>(sound);
    if (!gameSounds.enabled || index >= gameSounds.sounds.size()) {
        return;
    }
    SoundBuffer* buffer = gameSounds.sounds[index].get();
    // A sound that failed to load leaves its own slot null; the others still play.
    if (buffer == nullptr) {
        return;
    }
    buffer->stop();
    buffer->rewindPlayback();
    buffer->play();
}

void releaseGameSounds() {
    GameSounds& g = gameSounds;
    // The buffers go before the device they were made through.
    for (auto& sound : g.sounds) {
        sound.reset();
    }
    if (g.device != nullptr) {
        g.device->release();
        g.device.reset();
    }
    // Lets a later enable load the set again.
    g.loaded = false;
    g.enabled = false;
}
