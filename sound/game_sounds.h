// The sounds of play: compiled in, loaded when the player turns them on, played on the output the
// menu sounds share. Off as the game starts; a game is then as silent as ever.
#pragma once

#include <cstdint>

// What there is to hear in play, least notable first.
enum class GameSound : uint8_t {
    Landing,
    Rows1,
    Rows2,
    Rows3,
    Rows4,
    Run3,
    Run4,
    Cascade,
    GameOver,
    ResultEntered,
};
inline constexpr int kGameSoundCount = 10;

// The resource each sound is compiled in as.
extern const char* const kGameSoundResources[kGameSoundCount];

// Turns the sounds of play on (loading them the first time: from the resources alone, whatever
// files lie in the working directory) or off.
void enableGameSounds(bool on);

// Whether they are on.
bool gameSoundsEnabled();

// Plays the sound from its first sample, cutting off its own play still running; nothing while
// the sounds are off or without an output.
void playGameSound(GameSound sound);

// Releases the sounds and their hold on the output (before the output ends); they are off then.
void releaseGameSounds();
