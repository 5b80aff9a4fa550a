// The off-screen 640 x 480 frame that all drawing goes to, and its scaling onto the window.
#pragma once

#include "platform/frame_damage.h"

#define GL_GLEXT_PROTOTYPES 0
#include <SDL_opengl.h>

#include <cstdint>
#include <vector>

// The frame-buffer calls of OpenGL 3.0 / ARB_framebuffer_object, looked up at run time.
struct FrameBufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;

    // Looks every call up in the current context; false when one is missing.
    bool load();
};

// A renderbuffer bound to a frame buffer object: the frame itself, or its whole-multiple copy.
struct ColourTarget {
    GLuint frameBuffer = 0;
    GLuint colourBuffer = 0;
    int width = 0;
    int height = 0;
};

// The frame of one opening, and what scaling it keeps between presents.
struct FrameTargets {
    FrameBufferCalls gl;
    ColourTarget frame;     // all drawing goes here
    ColourTarget enlarged;  // the frame with each pixel repeated wholeFactor times each way
    int enlargedFactor = 0; // the factor `enlarged` holds storage for (0: none yet)
};

// A colour target of the given size; false when the frame buffer is not complete.
bool createTarget(const FrameBufferCalls& gl, ColourTarget& target, int width, int height);
void releaseTarget(const FrameBufferCalls& gl, ColourTarget& target);

// Makes the width x height frame in the current context, cleared to black and bound for drawing.
bool createFrame(FrameTargets& targets, int width, int height);
// Releases the frame and its enlarged copy.
void releaseFrame(FrameTargets& targets);

// Draws the frame onto the target frame buffer of the given size: black bars, whole multiples by
// repeated pixels, linear filtering for the rest. Leaves the target bound for drawing. With a part
// of the frame given, only the target pixels that part can change are drawn and the bars are left
// as they are: the same blits, confined by the scissor box, which masks their pixels and changes
// none (each comes out as in the whole blit). Returns the target pixels drawn.
PixelRect scaleFrameOnto(FrameTargets& targets, GLuint target, int targetWidth, int targetHeight,
                         const PixelRect* part = nullptr);

// The bound read frame buffer's width x height pixels as rows of RGB bytes, bottom row first.
std::vector<uint8_t> readBoundPixels(int width, int height);

// Drawing goes to the frame again, at the frame's size.
void bindFrameForDrawing(const FrameTargets& targets);
