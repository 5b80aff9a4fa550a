// The display window with its OpenGL context, drawn at 640 x 480 and scaled to whatever shows it.
#pragma once

#include "platform/frame_pacing.h"

#include <cstdint>
#include <vector>

// How starting the video system went.
enum class VideoStart : uint8_t {
    Ok,
    NoGraphicalSession, // nothing to show a window on: no X11 or Wayland display could be reached
                        // (also by a driver named in SDL_VIDEODRIVER, with no display named)
    Failed,             // the video driver named in SDL_VIDEODRIVER could not start on the
                        // display named
};

// Starts the video system for the rest of the run (later calls only report Ok). With no driver
// named in SDL_VIDEODRIVER, only drivers that show a window are tried, never the offscreen or
// dummy ones, which would run the game where no one can see it. Any failure has been written to
// standard error, with SDL's reason, before this returns.
VideoStart startVideo();

// The step of opening that failed, or Ok.
enum class OpenFailure : uint8_t {
    Ok,
    WindowNotCreated, // no window
    NoPixelFormat,    // no OpenGL pixel format for the window
    NoContext,        // no OpenGL context
    CantActivate,     // the context could not be made current
    NoFrameBuffer,    // the off-screen frame could not be set up
};

// The size a window opens at in windowed mode until the player has left one in this run: the size
// a former run left it at. 0 x 0 (as to start with): the frame's size. Kept on the screen.
void preferWindowSize(int width, int height);

// The window's size as the player last left it in this run in windowed mode; false when no
// window was left in windowed mode.
bool windowSizeAsLeft(int& width, int& height);

// In place of the display-mode switch: true when the window can cover the desktop
// (desktop full-screen, which never changes the monitor's mode). Starts the video system.
bool fullScreenAvailable();

// Opens the window, makes its OpenGL context current and binds the width x height off-screen
// frame that all drawing goes to. Full-screen covers the desktop; windowed opens a width x height
// client area that the player may resize. Either way the frame is scaled to fit with its aspect
// kept (see presentFrame).
OpenFailure openWindow(const char* title, int width, int height, bool fullScreen);

// Releases the context and the window. Safe when nothing is open.
void closeWindow();

// True while a window is open.
bool windowIsOpen();

// Scales the finished frame onto the window and swaps buffers. The frame is centred with its
// aspect kept and black bars around it, enlarged by the largest whole multiple that fits with
// every pixel repeated, then filtered linearly the rest of the way. Vertical sync is asked for;
// where the swap does not wait for it, the next frame is due only once the rest of the display's
// refresh period has passed (see nextFrameDueUs), so frames never come faster than the display
// could show them. It returns as soon as the swap does.
void presentFrame();

// When the next frame is due, on the process clock (processClockUs): a refresh period after the
// last one where presents are paced, at once (the time of the last present) where the swap waits
// for the display itself or nothing is paced. 0 when no window is open.
int64_t nextFrameDueUs();

// What the program does when its connection to the display is lost for good (the X server ended,
// the window's connection was killed): it may not touch the display any more, and returns the
// exit status the process then ends with at once.
using DisplayLostHandler = int (*)();

// Sets the handler (null: none). Without one a lost display ends the process with status 1.
void setDisplayLostHandler(DisplayLostHandler handler);

// Shows or hides the mouse cursor over the window.
void setCursorVisible(bool visible);

// Whether the cursor is currently shown.
bool cursorVisible();

// Reads the current frame as rows of RGB bytes, bottom row first (what was drawn since the
// last presentFrame, or the last presented frame right after it).
std::vector<uint8_t> readFrame(int& width, int& height);

// Test seam: while set, fullScreenAvailable() answers false.
void refuseFullScreenForTests(bool refuse);

// Test seam: the current frame scaled as presentFrame scales it onto a window of the given size,
// read back as rows of RGB bytes, bottom row first; the frame and the window are left untouched.
std::vector<uint8_t> scaleFrameForTests(int windowWidth, int windowHeight);

// Whether presents are paced (see presentFrame).
enum class PacingChoice : uint8_t {
    Automatic, // where a window is shown; the offscreen and dummy drivers, which show nothing,
               // present as fast as they can, so tests and tools run at full speed
    Always,    // everywhere, from the first frame, as where vertical sync is refused
    Never,     // nowhere: what a benchmark of the present itself needs
};

// Test and benchmark seam: the pacing of windows opened from now on (Automatic to start with).
void choosePacingForTests(PacingChoice choice);

// Test seam: how many presents of the open window scaled only what changed (0 where the window
// swaps whole pictures).
int partialPresentsForTests();

// Test seam: whether the open window's presents scale the frame on the CPU and put the picture on
// the window themselves (where the window is on X11, drawn by a software renderer, and the X
// server shares memory with the game), rather than scale it with OpenGL.
bool presentsThroughPictureForTests();

// Test seam: the next present, however little changed, scales the whole frame onto the window as
// a swapped present does, and shows all of it.
void scaleNextPresentWholeForTests();

// Test seam: the pacing takes the window's display to refresh at this rate (0: asks the display,
// as to start with).
void pretendRefreshRateForTests(int refreshHz);

// Test seam: the pacing of the open window's presents (null when no window is open).
const FramePacer* framePacerForTests();
