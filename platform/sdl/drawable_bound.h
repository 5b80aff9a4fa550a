// The largest drawable the frame is presented to, and keeping the window within it.
#pragma once

#include <SDL.h>

// The smallest window the player can shrink the frame to.
constexpr int kMinimumWindowWidth = 320;
constexpr int kMinimumWindowHeight = 240;

// No larger than the screen all displays make up together (a larger window shows nothing more),
// nor than OpenGL can draw to and hold. A software renderer gives a window its whole size in
// memory, so without the bound another program could resize the window to 32767 x 32767 and take
// gigabytes of it, or past what the renderer can allocate, a crash.
struct DrawableBound {
    int width = 0;
    int height = 0;
};

// The bound for the current OpenGL context and the displays as they are now.
DrawableBound findDrawableBound();

// Whether the window's drawable, at the size the window system last reported (its events are read
// first, so that a resize by another program is seen before OpenGL looks at the window), is within
// the bound, which is found again when the displays may have grown. One beyond it is not to be
// drawn to. The drawable's size comes back either way.
bool drawableWithinBound(SDL_Window* window, DrawableBound& bound, int& drawableWidth,
                         int& drawableHeight);

// Asks a window whose drawable is beyond the bound back within it; the picture stays as it was
// until it is.
void askWithinBound(SDL_Window* window, const DrawableBound& bound, int drawableWidth,
                    int drawableHeight);
