/*
 * Keeps the game's picture in an off-screen frame buffer and copies it, scaled, onto a target such
 * as the window. createFrame loads the OpenGL calls and makes the frame; each present then goes
 * through scaleFrameOnto, which may pass through an enlarged copy held in the same FrameTargets.
 * Scaling leaves the target bound, so bindFrameForDrawing has to run before the frame is drawn to
 * again. The OpenGL context the calls were loaded in must be current throughout, releaseFrame
 * included.
 */
#include "platform/sdl/frame_target.h"

#include "platform/frame_scaling.h"

#include <SDL.h>

bool FrameBufferCalls::load() {
    genFramebuffers =
        reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(SDL_GL_GetProcAddress("glGenFramebuffers"));
    deleteFramebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(
        SDL_GL_GetProcAddress("glDeleteFramebuffers"));
    bindFramebuffer =
        reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    genRenderbuffers =
        reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(SDL_GL_GetProcAddress("glGenRenderbuffers"));
    deleteRenderbuffers = reinterpret_cast<PFNGLDELETERENDERBUFFERSPROC>(
        SDL_GL_GetProcAddress("glDeleteRenderbuffers"));
    bindRenderbuffer =
        reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(SDL_GL_GetProcAddress("glBindRenderbuffer"));
    renderbufferStorage = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(
        SDL_GL_GetProcAddress("glRenderbufferStorage"));
    framebufferRenderbuffer = reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(
        SDL_GL_GetProcAddress("glFramebufferRenderbuffer"));
    checkFramebufferStatus = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(
        SDL_GL_GetProcAddress("glCheckFramebufferStatus"));
    blitFramebuffer =
        reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBlitFramebuffer"));
    return genFramebuffers && deleteFramebuffers && bindFramebuffer && genRenderbuffers &&
           deleteRenderbuffers && bindRenderbuffer && renderbufferStorage &&
           framebufferRenderbuffer && checkFramebufferStatus && blitFramebuffer;
}

// Leaves the new frame buffer bound for both reading and drawing, which createFrame relies on for
// its first clear. On failure the names made so far stay in the target, so the caller has to
// release them.
bool createTarget(const FrameBufferCalls& gl, ColourTarget& target, int width, int height) {
    target.width = width;
    target.height = height;
    gl.genRenderbuffers(1, &target.colourBuffer);
    gl.bindRenderbuffer(GL_RENDERBUFFER, target.colourBuffer);
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.genFramebuffers(1, &target.frameBuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER, target.frameBuffer);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                               target.colourBuffer);
    return gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Zeroing each name makes a second release harmless, and a target that was never made calls
// nothing, so the pointers may still be null then.
void releaseTarget(const FrameBufferCalls& gl, ColourTarget& target) {
    if (target.frameBuffer != 0) {
        gl.deleteFramebuffers(1, &target.frameBuffer);
        target.frameBuffer = 0;
    }
    if (target.colourBuffer != 0) {
        gl.deleteRenderbuffers(1, &target.colourBuffer);
        target.colourBuffer = 0;
    }
}

bool createFrame(FrameTargets& targets, int width, int height) {
    if (!targets.gl.load()) {
        return false;
    }
    // A half-made frame stays in targets until releaseFrame is called.
    if (!createTarget(targets.gl, targets.frame, width, height)) {
        return false;
    }
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

void releaseFrame(FrameTargets& targets) {
    if (targets.frame.frameBuffer != 0 || targets.enlarged.frameBuffer != 0) {
        targets.gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    releaseTarget(targets.gl, targets.frame);
    releaseTarget(targets.gl, targets.enlarged);
    targets.enlargedFactor = 0;
}

namespace {

// The whole-multiple copy of the frame; storage is made again only when the factor changes (the
// window was resized), never per frame. False when it cannot be had.
bool enlargedFrame(FrameTargets& t, int factor) {
    // The factor is noted before the storage is made, so a size that failed is not tried again at
    // each present: the factor matches, the frame buffer is 0, and the answer is false until the
    // factor changes.
    if (t.enlargedFactor == factor) {
        return t.enlarged.frameBuffer != 0;
    }
    releaseTarget(t.gl, t.enlarged);
    t.enlargedFactor = factor;
    if (!createTarget(t.gl, t.enlarged, t.frame.width * factor, t.frame.height * factor)) {
        releaseTarget(t.gl, t.enlarged);
        return false;
    }
    return true;
}

// Clears the target around the placed frame to black. Only the bars: a software renderer would
// spend a whole pass on clearing pixels that the blit overwrites anyway.
void clearBars(const FramePlacement& p, int targetWidth, int targetHeight) {
    // A frame 1440 x 1080 placed at left 240, bottom 0 of a 1920 x 1080 target gives right = 1680
    // and top = 1080: two side bars 240 wide, while the bars above and below have no height and
    // are skipped. The side bars take the full height and the others just the frame's width, so
    // none overlap.
    int right = p.left + p.width;
    int top = p.bottom + p.height;
    const int bars[4][4] = {
        {0, 0, p.left, targetHeight},                  // left of the frame
        {right, 0, targetWidth - right, targetHeight}, // right of it
        {p.left, 0, p.width, p.bottom},                // below it
        {p.left, top, p.width, targetHeight - top},    // above it
    };
    glClearColor(0, 0, 0, 0);
    glEnable(GL_SCISSOR_TEST);
    for (const auto& bar : bars) {
        if (bar[2] > 0 && bar[3] > 0) {
            glScissor(bar[0], bar[1], bar[2], bar[3]);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

// Confines drawing, blits included, to a rectangle of target pixels.
void scissorTo(const PixelRect& r) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
}

} // namespace

PixelRect scaleFrameOnto(FrameTargets& t, GLuint target, int targetWidth, int targetHeight,
                         const PixelRect* part) {
    // Blits obey the scissor test too; whatever the frame's drawing left of it comes back after.
    glPushAttrib(GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    const ColourTarget& f = t.frame;
    FramePlacement p = placeFrame(f.width, f.height, targetWidth, targetHeight);
    const ColourTarget* source = &f;
    // Two passes when a whole multiple leaves a remainder: with factor 2, a 640 x 480 frame is
    // first repeated to 1280 x 960, then filtered to its final size, which blurs less than
    // filtering the small frame. enlargedFrame comes last in the test because it may allocate, and
    // before the binds below because it may change them.
    if (p.filterRest && p.wholeFactor > 1 && enlargedFrame(t, p.wholeFactor)) {
        t.gl.bindFramebuffer(GL_READ_FRAMEBUFFER, f.frameBuffer);
        t.gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, t.enlarged.frameBuffer);
        // Just the changed part of the copy is refreshed; the rest has to hold the picture from
        // earlier presents.
        if (part != nullptr) {
            scissorTo(enlargedRectOf(*part, p.wholeFactor));
        }
        t.gl.blitFramebuffer(0, 0, f.width, f.height, 0, 0, t.enlarged.width, t.enlarged.height,
                             GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = &t.enlarged;
    } else {
        // scaledRectOf works from this placement below, so it has to match the source the blit
        // really reads.
        p.wholeFactor = 1; // filtered straight from the frame
    }
    t.gl.bindFramebuffer(GL_READ_FRAMEBUFFER, source->frameBuffer);
    t.gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glViewport(0, 0, targetWidth, targetHeight);
    PixelRect drawn{0, 0, targetWidth, targetHeight};
    if (part != nullptr) {
        drawn = scaledRectOf(*part, p, f.width, f.height);
        scissorTo(drawn);
    } else {
        glDisable(GL_SCISSOR_TEST);
        // Must follow the bind of the target, as glClear acts on the bound draw frame buffer.
        clearBars(p, targetWidth, targetHeight);
    }
    if (!drawn.empty()) {
        t.gl.blitFramebuffer(0, 0, source->width, source->height, p.left, p.bottom,
                             p.left + p.width, p.bottom + p.height, GL_COLOR_BUFFER_BIT,
                             p.filterRest ? GL_LINEAR : GL_NEAREST);
    }
    // Brings back the scissor test and its box, but not the viewport, the clear colour or the
    // bindings.
    glPopAttrib();
    return drawn;
}

std::vector<uint8_t> readBoundPixels(int width, int height) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    // Rows are padded to 4 bytes by default: at a width of 641 a row of 1923 bytes would take 1924
    // and the read would run past the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

void bindFrameForDrawing(const FrameTargets& t) {
    // Binds the frame for reading as well, so readBoundPixels called next reads the frame.
    t.gl.bindFramebuffer(GL_FRAMEBUFFER, t.frame.frameBuffer);
    glViewport(0, 0, t.frame.width, t.frame.height);
}
