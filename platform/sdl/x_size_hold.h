// Holding the X server while the window's size is read and OpenGL first draws to the window.
#pragma once

#include <SDL.h>

// Mesa's software renderer reads the window's size from the X server as it starts to draw a
// frame, and allocates the whole of it. While a hold is alive the server serves this program
// alone, so the size read just before (events read after a round trip) is the size the renderer
// sees: no other program can resize the window in between. Does nothing unless asked for and
// the window is on X.
class XSizeHold {
  public:
    XSizeHold(SDL_Window* window, bool wanted);
    ~XSizeHold() { release(); }
    XSizeHold(const XSizeHold&) = delete;
    XSizeHold& operator=(const XSizeHold&) = delete;

    // Lets the server serve everyone again (also done when the hold goes).
    void release();

  private:
    void* connection_ = nullptr; // the window's X Display while held
};

// Whether the current OpenGL context draws with a Mesa software renderer.
bool softwareRendering();
