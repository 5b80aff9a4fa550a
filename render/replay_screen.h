// The replay screen: a recorded game as its player saw it, with a line on whose game it is.
#pragma once

#include <cstdint>

// Where the replay's own lines stand: the column right of the widest well.
constexpr int32_t kReplayTextX = 500;
constexpr int32_t kReplayNameY = 455;
constexpr int32_t kReplayStateY = 439;
// The lowest of the key lines; the others stand one line step above each other.
constexpr int32_t kReplayKeysY = 8;
constexpr int32_t kReplayLineStep = 16;

// Draws the watched replay's game screen at the moment reached (with the game-over sequence
// once it is over, the name in the box), "Повтор: " and the player's name, the state of the
// playback (paused, faster, or not matching its record at the end) and the keys.
void drawReplayScreen();
