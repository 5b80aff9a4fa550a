// Showing a picture scaled on the CPU on the window through X shared memory, where the window is on
// X11 and drawn by Mesa's software renderer: the renderer's own scaling and copies are left out.
#pragma once

#include <SDL.h>

#include <cstdint>

// The window's picture in memory the X server shares, and what putting it on the window needs;
// unusable until started.
struct XPicturePresent {
    void* display = nullptr;  // the window's X display (SDL's connection)
    unsigned long window = 0; // the X window
    void* gc = nullptr;       // a graphics context of the window
    void* image = nullptr;    // the XImage in shared memory, of width x height pixels
    void* segment = nullptr;  // its XShmSegmentInfo
    int width = 0;
    int height = 0;
    bool putsPending = false; // puts sent since the server was last waited for
    bool usable = false;
};

// Sets the present up for the window: it is used only where it stands in for a software
// renderer's presents on X11 (softwareRendering) and the X server shares memory with the game
// (MIT-SHM on the same machine) and shows the window in 8-bit red, green and blue channels.
// Anywhere else it stays unusable and the frame is scaled and presented by OpenGL.
void startXPicturePresent(SDL_Window* window, XPicturePresent& present);

// Whether the present was set up.
bool xPicturePresentUsable(const XPicturePresent& present);

// The picture of width x height pixels (0xFFRRGGBB, rows from the top, `pitch` pixels apart) to
// write the next present into, made anew only when the size changes; what it held is kept
// otherwise. Waits until the X server has taken the last puts. Null when the memory cannot be had:
// the present is then unusable from here on.
uint32_t* pictureToWrite(XPicturePresent& present, int width, int height, int& pitch);

// Puts the picture's pixels x..x + w - 1, y..y + h - 1 (rows from the bottom) on the window.
void putPicturePart(XPicturePresent& present, int x, int y, int w, int h);

// Sends the puts to the X server now.
void finishPuts(XPicturePresent& present);

// Frees the picture and its shared memory; the present is unusable afterwards.
void stopXPicturePresent(XPicturePresent& present);
