// Starting a game, ending it, and leaving it for the menu and coming back.
#pragma once

#include <cstdint>

// Menu action codes that start a game.
constexpr int8_t kStartClassicAction = 9;
constexpr int8_t kStartColourAction = 12;

// Starts a classic (action 9) or colour (action 12) game; any other code does nothing.
void startGame(int8_t action);

// Ends the game when the lock just made left a cell in the first row above the well.
void checkGameOver(int8_t player);

// Freezes the playing time (unless the game is over), shows the menu's root and consumes the
// Escape press.
void leaveForMenu(int8_t player);

// Returns from the menu to a resumable game: unless it is over, or already shown because the same
// menu step started it, turns the stored playing time back into a start time; shows the game and
// consumes the Escape press. Returns false (and changes nothing) when gameResumable is 0.
bool resumeGame();
