// Showing only part of the back buffer on the window, without a swap: GLX_MESA_copy_sub_buffer,
// where the window is on X11 and Mesa's software renderer draws it.
#pragma once

#include <SDL.h>

// What a partial present needs of the window's GLX drawing; unusable until started.
struct SubBufferPresent {
    void* display = nullptr;                                          // the X display of the window
    unsigned long drawable = 0;                                       // the window's GLX drawable
    void (*copy)(void*, unsigned long, int, int, int, int) = nullptr; // glXCopySubBufferMESA
};

// Sets up partial presents for the window whose OpenGL context is current. They are used only
// where they stand in for a swap that costs a whole picture's copy: a GLX context on X11 drawn by
// one of Mesa's software renderers (softwareRendering), with GLX_MESA_copy_sub_buffer. Anywhere
// else (Wayland, EGL, a hardware driver, whose swap also waits for the display) present stays
// unusable and the window swaps its buffers as before.
void startSubBufferPresent(SDL_Window* window, SubBufferPresent& present);

// Whether partial presents were set up.
bool subBufferPresentUsable(const SubBufferPresent& present);

// Shows the back buffer's pixels x..x + width - 1, y..y + height - 1 (rows from the bottom) on
// the window. The back buffer keeps what it holds, so later frames need only redraw what changed.
void presentSubBuffer(const SubBufferPresent& present, int x, int y, int width, int height);
