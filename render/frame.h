// One complete frame: the screen of the current appState, presented on the display.
#pragma once

// Draws the screen of the current appState into the cleared frame without presenting it: the
// menu, the game (with the game-over sequence once it is over), the best results or a replay. Every
// screen starts with texturing off.
void drawCurrentScreen();

// Clears the frame, draws the current screen and presents the frame.
void renderFrame();

// The render state every new OpenGL context gets once: texturing on, smooth shading, a black clear
// colour, and the projection (0, 641) x (0, 481) with y up, left as the current matrix mode.
void applyFixedRenderState();
