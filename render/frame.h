// One complete frame: the screen of the current appState, presented on the display.
#pragma once

// Draws the screen of the current appState into the cleared frame without presenting it: the
// menu, the game (with the game-over sequence once it is over) or the best results. Every screen
// starts with texturing off.
void drawCurrentScreen();

// Clears the frame, draws the current screen and presents the frame.
void renderFrame();
