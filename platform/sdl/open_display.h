// The display window open now and everything its opening holds (platform only).
#pragma once

#include "platform/frame_damage.h"
#include "platform/frame_pacing.h"
#include "platform/picture_scaling.h"
#include "platform/sdl/drawable_bound.h"
#include "platform/sdl/frame_target.h"
#include "platform/sdl/sub_buffer_present.h"
#include "platform/sdl/x_picture_present.h"

#include <SDL.h>

#include <cstdint>
#include <memory>

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct ContextDeleter {
    void operator()(void* context) const { SDL_GL_DeleteContext(context); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using ContextPtr = std::unique_ptr<void, ContextDeleter>;

// Everything one opening holds; destroyed whole by closeWindow.
struct Display {
    WindowPtr window;
    ContextPtr context;
    FrameTargets targets;
    bool openedFullScreen = false;
    bool paced = false; // pacing applies to this window's presents
    FramePacer pacer;
    int64_t refreshCheckedUs = 0;
    DrawableBound bound;      // the largest drawable presented to
    bool holdForSize = false; // presents hold the X server while the size is read (XSizeHold)
    // Presents of only what changed, where the window has them (see presentFrame): the frame
    // scaled on the CPU into a picture the X server shares, or else OpenGL's scaling shown in
    // part.
    XPicturePresent picture;
    PictureScaling pictureScaling;
    bool pictureWhole = false; // the picture holds the last frame's whole scaled picture
    SubBufferPresent subBuffer;
    FrameHistory history; // the last frame presented
    int swappedWidth = 0; // the drawable's size at the last swap (0: none yet)
    int swappedHeight = 0;
    bool backBufferWhole = false; // the back buffer holds the last frame's whole picture
    int framesSinceWhole = 0;
    int partialPresents = 0;    // presents that scaled only what changed
    int64_t nextFrameDueUs = 0; // on the process clock
};

// The display open now; null while no window is open.
Display* openDisplay();

// Sets up the pacing of a new window's presents (see presentFrame): vsync tells whether the
// driver granted vertical sync.
void startPresents(Display& d, bool vsync);
