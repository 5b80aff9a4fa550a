// The two menu sounds: loaded once after the window opens, played by the menu, released at exit.
#pragma once

#include "sound/result_codes.h"

#include <memory>

class SoundBuffer;
struct SoundDevice;

// File (or resource) names of the two sounds.
inline constexpr const char* kMoveSoundFile = "menu1.wav";
inline constexpr const char* kEnterSoundFile = "menu2.wav";

// One menu sound with its own device. The device is declared first so that, should the record be
// destroyed without releaseMenuSound, the buffer still goes before the device it plays on.
struct MenuSound {
    std::unique_ptr<SoundDevice> device; // created by loadMenuSound
    std::unique_ptr<SoundBuffer> sound;  // null when loading failed: playing is then silent
};

// Played when the menu selection moves ("menu1.wav").
extern MenuSound moveSound;
// Played when a submenu is entered ("menu2.wav").
extern MenuSound enterSound;

// Creates the sound's device and loads fileName into its buffer. Failures leave `sound` null and
// are reported only by the result, which start-up ignores.
HRESULT loadMenuSound(MenuSound& menuSound, const char* fileName);

// Restarts the sound from its first sample, cutting off a play still running; does nothing when
// the sound did not load.
void playMenuSound(MenuSound& menuSound);

// Releases the sound, then its device. Safe on a sound that never loaded or was released.
void releaseMenuSound(MenuSound& menuSound);

// Releases both menu sounds at exit in the reverse order of loading: enter sound, then move sound;
// then ends the run's audio.
void releaseMenuSounds();
