// The display window with its OpenGL context, drawn at 640 x 480 and scaled to whatever shows it.
#pragma once

#include <cstdint>
#include <vector>

// The step of opening that failed, or Ok.
enum class OpenFailure : uint8_t {
    Ok,
    WindowNotCreated, // no window
    NoPixelFormat,    // no OpenGL pixel format for the window
    NoContext,        // no OpenGL context
    CantActivate,     // the context could not be made current
    NoFrameBuffer,    // the off-screen frame could not be set up
};

// In place of the display-mode switch: true when the window can cover the desktop
// (desktop full-screen, which never changes the monitor's mode).
bool fullScreenAvailable();

// Opens the window, makes its OpenGL context current and binds the width x height off-screen
// frame that all drawing goes to. Full-screen covers the desktop with the frame scaled to fit
// and its aspect kept; windowed is a fixed width x height client area.
OpenFailure openWindow(const char* title, int width, int height, bool fullScreen);

// Releases the context and the window. Safe when nothing is open.
void closeWindow();

// True while a window is open.
bool windowIsOpen();

// Scales the finished frame onto the window (black bars keep its aspect) and swaps buffers;
// pacing comes from the swap's vertical sync.
void presentFrame();

// Shows or hides the mouse cursor over the window.
void setCursorVisible(bool visible);

// Whether the cursor is currently shown.
bool cursorVisible();

// Reads the current frame as rows of RGB bytes, bottom row first (what was drawn since the
// last presentFrame, or the last presented frame right after it).
std::vector<uint8_t> readFrame(int& width, int& height);

// Test seam: while set, fullScreenAvailable() answers false.
void refuseFullScreenForTests(bool refuse);
