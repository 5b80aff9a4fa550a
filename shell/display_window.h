// Opening and closing the display window with its OpenGL context and the fixed render state.
#pragma once

// Title, size and colour depth of every opening.
constexpr int kDisplayWidth = 640;
constexpr int kDisplayHeight = 480;
constexpr int kDisplayBits = 16;

// Opens the window (full-screen when asked and possible, else after the user accepts a window),
// makes its context current and sets the render state. False after an "ERROR" box, when the user
// declined windowed mode, or when there is no graphical session (then without a box: the reason
// is on standard error). Stores the mode in use in fullScreen.
bool openDisplayWindow(const char* title, int width, int height, int bits, bool fullScreenWanted);

// While set, losing the display saves both tables to "results.dat" and ends the process at once
// without touching the display again: status 0, or 1 when the tables could not be saved. Unset,
// it ends with status 1.
void saveResultsWhenTheDisplayIsLost(bool save);

// Releases whatever of the display is held; safe when nothing is.
void closeDisplayWindow();

// The fixed OpenGL state: the title images and texture, texturing on, smooth shading, black
// clear colour, and the projection (0, 641) x (0, 481) with y up. Always succeeds.
bool setupRenderState();
