// The display window over SDL2 and OpenGL: a fixed-size off-screen frame scaled to the drawable.
#include "platform/display.h"

#include "platform/clock.h"
#include "platform/frame_damage.h"
#include "platform/frame_scaling.h"
#include "platform/resources.h"
#include "platform/sdl/sdl_check.h"
#include "platform/sdl/sub_buffer_present.h"
#include "platform/sdl/video.h"
#include "platform/sdl/x_size_hold.h"
#include "platform/software_renderer.h"

#define GL_GLEXT_PROTOTYPES 0
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

namespace {

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct ContextDeleter {
    void operator()(void* context) const { SDL_GL_DeleteContext(context); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using ContextPtr = std::unique_ptr<void, ContextDeleter>;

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

    bool load() {
        genFramebuffers =
            reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(SDL_GL_GetProcAddress("glGenFramebuffers"));
        deleteFramebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(
            SDL_GL_GetProcAddress("glDeleteFramebuffers"));
        bindFramebuffer =
            reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
        genRenderbuffers = reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(
            SDL_GL_GetProcAddress("glGenRenderbuffers"));
        deleteRenderbuffers = reinterpret_cast<PFNGLDELETERENDERBUFFERSPROC>(
            SDL_GL_GetProcAddress("glDeleteRenderbuffers"));
        bindRenderbuffer = reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(
            SDL_GL_GetProcAddress("glBindRenderbuffer"));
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
};

// Drivers that show nothing: a game started on one would run where no one can see it.
constexpr const char* kHeadlessDrivers[] = {"offscreen", "dummy", "evdev"};
// The smallest window the player can shrink the frame to.
constexpr int kMinimumWindowWidth = 320;
constexpr int kMinimumWindowHeight = 240;
// How often the refresh rate of the window's display is looked at again.
constexpr int64_t kRefreshCheckIntervalUs = 1000000;
// Where presents show only what changed, every this many frames the whole picture is shown
// again: whatever may have drawn over the window unannounced lasts a second at most.
constexpr int kFramesBetweenWholePresents = 60;

// A renderbuffer bound to a frame buffer object: the frame itself, or its whole-multiple copy.
struct ColourTarget {
    GLuint frameBuffer = 0;
    GLuint colourBuffer = 0;
    int width = 0;
    int height = 0;
};

// Everything one opening holds; destroyed whole by closeWindow.
struct Display {
    WindowPtr window;
    ContextPtr context;
    FrameBufferCalls gl;
    ColourTarget frame;     // all drawing goes here
    ColourTarget enlarged;  // the frame with each pixel repeated wholeFactor times each way
    int enlargedFactor = 0; // the factor `enlarged` holds storage for (0: none yet)
    bool paced = false;     // pacing applies to this window's presents
    FramePacer pacer;
    int64_t refreshCheckedUs = 0;
    int boundWidth = 0; // the largest drawable presented to (see findDrawableBound)
    int boundHeight = 0;
    bool holdForSize = false; // presents hold the X server while the size is read (XSizeHold)
    // Presents of only what changed, where the window has them (see presentChanges).
    SubBufferPresent subBuffer;
    FrameHistory history; // the last frame presented
    int swappedWidth = 0; // the drawable's size at the last swap (0: none yet)
    int swappedHeight = 0;
    bool backBufferWhole = false; // the back buffer holds the last frame's whole picture
    int framesSinceWhole = 0;
    int partialPresents = 0;    // presents that scaled only what changed
    int64_t nextFrameDueUs = 0; // on the process clock
};

// A plain pointer, so nothing calls SDL or OpenGL from a destructor as the process ends (when the
// window system may already be gone); closeWindow releases it.
Display* display = nullptr;
bool fullScreenRefused = false;
bool wholePresentWanted = false;
bool scaledWholeForTests = false;
bool cursorShown = true;
bool minimised = false;
PacingChoice pacingChoice = PacingChoice::Automatic;
int pretendedRefreshHz = 0;

// Where the player last left the window (position and size in screen coordinates), kept for the
// rest of the run: a window reopened after full-screen comes back there. Unknown until a window
// has closed; the first window opens at the frame's size.
struct WindowPlace {
    bool known = false;
    SDL_Rect rect{};
};
WindowPlace lastWindowPlace;

void rememberWindowPlace(SDL_Window* window) {
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) {
        return; // full-screen (desktop full-screen included) says nothing of the window
    }
    SDL_Rect rect{};
    SDL_GetWindowPosition(window, &rect.x, &rect.y);
    SDL_GetWindowSize(window, &rect.w, &rect.h);
    if (rect.w > 0 && rect.h > 0) {
        lastWindowPlace = {true, rect};
    }
}

// A place on no display any more (a monitor unplugged, a smaller desktop) would hide the window.
bool onSomeDisplay(const SDL_Rect& rect) {
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_HasIntersection(&bounds, &rect)) {
            return true;
        }
    }
    return false;
}

bool sameName(const char* a, const char* b) {
    return a != nullptr && b != nullptr && SDL_strcasecmp(a, b) == 0;
}

bool isHeadlessDriver(const char* name) {
    return std::any_of(std::begin(kHeadlessDrivers), std::end(kHeadlessDrivers),
                       [name](const char* headless) { return sameName(name, headless); });
}

const char* environmentValue(const char* name) {
    const char* value = SDL_getenv(name);
    return value != nullptr && *value != 0 ? value : nullptr;
}

// Wayland's client library looks for the compositor's socket in XDG_RUNTIME_DIR unless
// WAYLAND_DISPLAY is a full path; without either it can only fail, noisily.
bool waylandReachable() {
    const char* socket = environmentValue("WAYLAND_DISPLAY");
    return environmentValue("XDG_RUNTIME_DIR") != nullptr ||
           (socket != nullptr && socket[0] == '/');
}

// SDL's drivers in its own order of preference, less those that show nothing.
std::string windowingDrivers() {
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (name == nullptr || isHeadlessDriver(name) ||
            (sameName(name, "wayland") && !waylandReachable())) {
            continue;
        }
        if (!list.empty()) {
            list += ',';
        }
        list += name;
    }
    return list;
}

// One line saying what is missing and what the game needs.
void reportNoGraphicalSession(const char* reason) {
    const char* x = environmentValue("DISPLAY");
    const char* wayland = environmentValue("WAYLAND_DISPLAY");
    std::string missing;
    if (x == nullptr && wayland == nullptr) {
        missing = "DISPLAY and WAYLAND_DISPLAY are not set";
    } else {
        if (x != nullptr) {
            missing = std::string("the X display \"") + x + "\" cannot be opened";
        }
        if (wayland != nullptr) {
            missing += missing.empty() ? "" : ", ";
            missing += std::string("the Wayland display \"") + wayland + "\" cannot be reached";
        }
    }
    std::fprintf(stderr,
                 "brikavela: cannot start without a graphical session: %s (SDL: %s); run the game "
                 "on an X11 or Wayland desktop\n",
                 missing.c_str(), reason);
}

// The refresh rate of the display that shows the window; 0 when it is not known.
int refreshRateOf(SDL_Window* window) {
    if (pretendedRefreshHz > 0) {
        return pretendedRefreshHz;
    }
    int index = SDL_GetWindowDisplayIndex(window);
    SDL_DisplayMode mode;
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0) {
        return 0;
    }
    return mode.refresh_rate;
}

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

bool createFrame(Display& d, int width, int height) {
    if (!d.gl.load()) {
        return false;
    }
    if (!createTarget(d.gl, d.frame, width, height)) {
        return false;
    }
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

void releaseFrame(Display& d) {
    if (d.frame.frameBuffer != 0 || d.enlarged.frameBuffer != 0) {
        d.gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    releaseTarget(d.gl, d.frame);
    releaseTarget(d.gl, d.enlarged);
    d.enlargedFactor = 0;
}

// The whole-multiple copy of the frame; storage is made again only when the factor changes (the
// window was resized), never per frame. False when it cannot be had.
bool enlargedFrame(Display& d, int factor) {
    if (d.enlargedFactor == factor) {
        return d.enlarged.frameBuffer != 0;
    }
    releaseTarget(d.gl, d.enlarged);
    d.enlargedFactor = factor;
    if (!createTarget(d.gl, d.enlarged, d.frame.width * factor, d.frame.height * factor)) {
        releaseTarget(d.gl, d.enlarged);
        return false;
    }
    return true;
}

// Clears the target around the placed frame to black. Only the bars: a software renderer would
// spend a whole pass on clearing pixels that the blit overwrites anyway.
void clearBars(const FramePlacement& p, int targetWidth, int targetHeight) {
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

// Draws the frame onto the target frame buffer of the given size: black bars, whole multiples by
// repeated pixels, linear filtering for the rest. Leaves the target bound for drawing. With a part
// of the frame given, only the target pixels that part can change are drawn and the bars are left
// as they are: the same blits, confined by the scissor box, which masks their pixels and changes
// none (each comes out as in the whole blit). Returns the target pixels drawn.
PixelRect scaleFrameOnto(Display& d, GLuint target, int targetWidth, int targetHeight,
                         const PixelRect* part = nullptr) {
    // Blits obey the scissor test too; whatever the frame's drawing left of it comes back after.
    glPushAttrib(GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    const ColourTarget& f = d.frame;
    FramePlacement p = placeFrame(f.width, f.height, targetWidth, targetHeight);
    const ColourTarget* source = &f;
    if (p.filterRest && p.wholeFactor > 1 && enlargedFrame(d, p.wholeFactor)) {
        d.gl.bindFramebuffer(GL_READ_FRAMEBUFFER, f.frameBuffer);
        d.gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, d.enlarged.frameBuffer);
        if (part != nullptr) {
            scissorTo(enlargedRectOf(*part, p.wholeFactor));
        }
        d.gl.blitFramebuffer(0, 0, f.width, f.height, 0, 0, d.enlarged.width, d.enlarged.height,
                             GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = &d.enlarged;
    } else {
        p.wholeFactor = 1; // filtered straight from the frame
    }
    d.gl.bindFramebuffer(GL_READ_FRAMEBUFFER, source->frameBuffer);
    d.gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glViewport(0, 0, targetWidth, targetHeight);
    PixelRect drawn{0, 0, targetWidth, targetHeight};
    if (part != nullptr) {
        drawn = scaledRectOf(*part, p, f.width, f.height);
        scissorTo(drawn);
    } else {
        glDisable(GL_SCISSOR_TEST);
        clearBars(p, targetWidth, targetHeight);
    }
    if (!drawn.empty()) {
        d.gl.blitFramebuffer(0, 0, source->width, source->height, p.left, p.bottom,
                             p.left + p.width, p.bottom + p.height, GL_COLOR_BUFFER_BIT,
                             p.filterRest ? GL_LINEAR : GL_NEAREST);
    }
    glPopAttrib();
    return drawn;
}

// The bound read frame buffer's width x height pixels as rows of RGB bytes, bottom row first.
std::vector<uint8_t> readBoundPixels(int width, int height) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

// The largest drawable the frame is presented to: no larger than the screen all displays make up
// together (a larger window shows nothing more), nor than OpenGL can draw to and hold. A software
// renderer gives a window its whole size in memory, so without the bound another program could
// resize the window to 32767 x 32767 and take gigabytes of it, or past what the renderer can
// allocate, a crash.
void findDrawableBound(Display& d) {
    GLint viewport[2] = {0, 0};
    GLint renderbuffer = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    int width = std::min<int>(viewport[0], renderbuffer);
    int height = std::min<int>(viewport[1], renderbuffer);
    SDL_Rect screen{};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0) {
            SDL_UnionRect(&screen, &bounds, &screen);
        }
    }
    if (screen.w > 0 && screen.h > 0) {
        width = std::min(width, screen.w);
        height = std::min(height, screen.h);
    }
    d.boundWidth = std::max(width, kMinimumWindowWidth);
    d.boundHeight = std::max(height, kMinimumWindowHeight);
}

// Whether the drawable, at the size the window system last reported (its events are read first,
// so that a resize by another program is seen before OpenGL looks at the window), is within the
// bound. One beyond it is not to be drawn to.
bool drawableWithinBound(Display& d, int& drawableWidth, int& drawableHeight) {
    SDL_PumpEvents();
    SDL_GL_GetDrawableSize(d.window.get(), &drawableWidth, &drawableHeight);
    if (drawableWidth <= d.boundWidth && drawableHeight <= d.boundHeight) {
        return true;
    }
    findDrawableBound(d); // the displays may have grown
    return drawableWidth <= d.boundWidth && drawableHeight <= d.boundHeight;
}

// Asks a window whose drawable is beyond the bound back within it; the picture stays as it was
// until it is.
void askWithinBound(Display& d, int drawableWidth, int drawableHeight) {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(d.window.get(), &windowWidth, &windowHeight);
    // Window and drawable sizes differ on a high-density display: the bound is the drawable's.
    auto within = [](int window, int drawable, int bound) {
        return drawable <= bound
                   ? window
                   : static_cast<int>(static_cast<int64_t>(window) * bound / drawable);
    };
    SDL_SetWindowSize(d.window.get(), within(windowWidth, drawableWidth, d.boundWidth),
                      within(windowHeight, drawableHeight, d.boundHeight));
}

// Drawing goes to the frame again, at the frame's size.
void bindFrameForDrawing(Display& d) {
    d.gl.bindFramebuffer(GL_FRAMEBUFFER, d.frame.frameBuffer);
    glViewport(0, 0, d.frame.width, d.frame.height);
}

// When the next frame is due: where the swap does not wait for the display, once the rest of its
// refresh period has passed; otherwise at once.
void scheduleNextFrame(Display& d) {
    int64_t now = processClockUs();
    if (!d.paced) {
        d.nextFrameDueUs = now;
        return;
    }
    if (now - d.refreshCheckedUs >= kRefreshCheckIntervalUs) {
        d.refreshCheckedUs = now;
        changeFramePacingRefresh(d.pacer, refreshRateOf(d.window.get()));
    }
    d.nextFrameDueUs = frameWaitDeadline(d.pacer, now);
}

// Shows the frame where only what changed since the last frame needs showing: the back buffer
// keeps the picture between presents (partial presents never swap it away), so the frame is read
// back and compared with the last one, and only the pixels of the picture that the changed parts
// can touch are scaled again and shown. Scaling the whole picture is what a present costs a
// software renderer, and most frames change a small part of it. The whole picture is scaled and
// shown on the frame after the drawable's size changed; it is shown whole again after the window
// was exposed and once a second. A new size is taken with a swap: only a swap makes the window
// system take it.
void presentChanges(Display& d, int targetWidth, int targetHeight, XSizeHold& hold) {
    const ColourTarget& f = d.frame;
    d.gl.bindFramebuffer(GL_READ_FRAMEBUFFER, f.frameBuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, f.width, f.height, GL_RGBA, GL_UNSIGNED_BYTE,
                 frameToTake(d.history, f.width, f.height));
    const FrameDamage damage = takeFrame(d.history);
    if (targetWidth != d.swappedWidth || targetHeight != d.swappedHeight) {
        scaleFrameOnto(d, 0, targetWidth, targetHeight);
        hold.release();
        SDL_GL_SwapWindow(d.window.get());
        d.swappedWidth = targetWidth;
        d.swappedHeight = targetHeight;
        d.backBufferWhole = false;
        return;
    }
    const PixelRect whole{0, 0, targetWidth, targetHeight};
    PixelRect shown;
    if (!d.backBufferWhole || scaledWholeForTests) {
        scaleFrameOnto(d, 0, targetWidth, targetHeight);
        d.backBufferWhole = true;
        scaledWholeForTests = false;
        shown = whole;
    } else {
        for (int band = 0; band < damage.count; ++band) {
            shown = unionOf(shown,
                            scaleFrameOnto(d, 0, targetWidth, targetHeight, &damage.bands[band]));
        }
        ++d.partialPresents;
    }
    if (++d.framesSinceWhole >= kFramesBetweenWholePresents || wholePresentWanted) {
        shown = whole;
    }
    if (shown == whole) {
        d.framesSinceWhole = 0;
        wholePresentWanted = false;
    }
    // An unchanged frame still presents a pixel: the window sees one present a frame either way.
    if (shown.empty()) {
        shown = {0, 0, 1, 1};
    }
    hold.release();
    presentSubBuffer(d.subBuffer, shown.x0, shown.y0, shown.x1 - shown.x0, shown.y1 - shown.y0);
}

// The icon resource: width and height as 16-bit little-endian values, then RGBA rows, top first.
void setWindowIcon(SDL_Window* window) {
    auto icon = findResource(kResourceIcon, kIconResourceId);
    if (icon.size() < 4) {
        return;
    }
    int width = icon[0] | (icon[1] << 8);
    int height = icon[2] | (icon[3] << 8);
    if (width <= 0 || height <= 0 || icon.size() != 4 + static_cast<size_t>(width) * height * 4) {
        return;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.data() + 4), width, height, 32,
                                           width * 4, SDL_PIXELFORMAT_RGBA32);
    if (sdlCheck(surface, "SDL_CreateRGBSurfaceWithFormatFrom") != nullptr) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
}

// Mesa's software renderer starts a drawing thread per core, however little there is to draw. The
// game's drawing grows with the screen it is scaled onto, not with the cores, and on a machine of
// many cores waking every one of them each frame costs more than the drawing itself; so the
// renderer is asked for threads by the desktop's size (softwareRendererThreads). The player's own
// LP_NUM_THREADS stands; other drivers never read it.
void sizeSoftwareRendererThreads() {
    if (environmentValue("LP_NUM_THREADS") != nullptr) {
        return;
    }
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0 || desktop.w <= 0 || desktop.h <= 0) {
        return;
    }
    int threads = softwareRendererThreads(static_cast<int64_t>(desktop.w) * desktop.h,
                                          static_cast<int>(std::thread::hardware_concurrency()));
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

} // namespace

SDL_Window* currentSdlWindow() {
    return display != nullptr ? display->window.get() : nullptr;
}

VideoStart startVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return VideoStart::Ok;
    }
    // The game keeps the screen saver off while it runs.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    // Minimising a full-screen window on focus loss would pause games behind Alt+Tab.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    const char* named = environmentValue("SDL_VIDEODRIVER");
    if (named == nullptr) {
        std::string drivers = windowingDrivers();
        if (drivers.empty()) {
            reportNoGraphicalSession("no driver for a desktop display");
            return VideoStart::NoGraphicalSession;
        }
        // SDL tries the drivers of the list in turn.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    // A server that goes away while the video system starts ends the game in one line.
    watchForLostXDisplay();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // Without a display to show it on, the named driver's failure is the missing session's,
        // and no box could say it.
        if (named != nullptr && (environmentValue("DISPLAY") != nullptr ||
                                 environmentValue("WAYLAND_DISPLAY") != nullptr)) {
            std::fprintf(stderr, "brikavela: the video driver \"%s\" could not start: %s\n", named,
                         SDL_GetError());
            return VideoStart::Failed;
        }
        reportNoGraphicalSession(SDL_GetError());
        return VideoStart::NoGraphicalSession;
    }
    if (sameName(SDL_GetCurrentVideoDriver(), "x11")) {
        watchForLostXDisplay(); // again, over any handler of the video system's own
        probeTheXServer();
    }
    sizeSoftwareRendererThreads();
    keepFrameMemory();
    // Held for the whole run: the F1 toggle then reopens without reloading the OpenGL driver.
    sdlOk(SDL_GL_LoadLibrary(nullptr), "SDL_GL_LoadLibrary");
    return VideoStart::Ok;
}

void setWindowMinimised(bool value) {
    minimised = value;
}
bool windowMinimised() {
    return minimised;
}

bool fullScreenAvailable() {
    if (fullScreenRefused || startVideo() != VideoStart::Ok) {
        return false;
    }
    SDL_DisplayMode mode;
    return SDL_GetDesktopDisplayMode(0, &mode) == 0;
}

OpenFailure openWindow(const char* title, int width, int height, bool fullScreen) {
    closeWindow();
    if (startVideo() != VideoStart::Ok) {
        return OpenFailure::WindowNotCreated;
    }
    auto d = std::make_unique<Display>();

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    int windowWidth = width;
    int windowHeight = height;
    SDL_Rect desktop;
    if (fullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Created at the desktop's size as well, so the window covers the screen even where no
        // window manager acts on the full-screen request.
        if (SDL_GetDisplayBounds(0, &desktop) == 0) {
            x = desktop.x;
            y = desktop.y;
            windowWidth = desktop.w;
            windowHeight = desktop.h;
        }
    } else {
        // Opens at the frame's size, or where the player last left it; the player may resize it
        // (the frame scales with it).
        flags |= SDL_WINDOW_RESIZABLE;
        if (lastWindowPlace.known) {
            windowWidth = lastWindowPlace.rect.w;
            windowHeight = lastWindowPlace.rect.h;
            if (onSomeDisplay(lastWindowPlace.rect)) {
                x = lastWindowPlace.rect.x;
                y = lastWindowPlace.rect.y;
            }
        }
    }
    d->window.reset(sdlCheck(SDL_CreateWindow(title, x, y, windowWidth, windowHeight, flags),
                             "SDL_CreateWindow"));
    if (!d->window) {
        return OpenFailure::WindowNotCreated;
    }
    if (!fullScreen) {
        SDL_SetWindowMinimumSize(d->window.get(), kMinimumWindowWidth, kMinimumWindowHeight);
    }

    d->context.reset(sdlCheck(SDL_GL_CreateContext(d->window.get()), "SDL_GL_CreateContext"));
    if (!d->context) {
        return OpenFailure::NoContext;
    }
    if (!sdlOk(SDL_GL_MakeCurrent(d->window.get(), d->context.get()), "SDL_GL_MakeCurrent")) {
        return OpenFailure::CantActivate;
    }
    if (!createFrame(*d, width, height)) {
        releaseFrame(*d);
        return OpenFailure::NoFrameBuffer;
    }
    findDrawableBound(*d);
    d->holdForSize = softwareRendering();
    if (!fullScreen) {
        // Window managers keep the window within it; presentFrame keeps it against the others.
        SDL_SetWindowMaximumSize(d->window.get(), d->boundWidth, d->boundHeight);
    }
    // Vertical sync paces the frames where the driver grants it and means it; elsewhere the
    // presents pace themselves. Nothing is shown on a headless driver: there is nothing to pace.
    bool vsync = SDL_GL_SetSwapInterval(1) == 0;
    d->paced =
        pacingChoice == PacingChoice::Always ||
        (pacingChoice == PacingChoice::Automatic && !isHeadlessDriver(SDL_GetCurrentVideoDriver()));
    int64_t now = processClockUs();
    startFramePacing(d->pacer, refreshRateOf(d->window.get()),
                     vsync && pacingChoice != PacingChoice::Always, now);
    d->refreshCheckedUs = now;
    d->nextFrameDueUs = now;

    startSubBufferPresent(d->window.get(), d->subBuffer);

    setWindowIcon(d->window.get());
    SDL_ShowWindow(d->window.get());
    SDL_RaiseWindow(d->window.get());
    minimised = false;
    // A new window is shown, raised and given the focus: it starts active.
    queueWindowMessage({MessageKind::Activate, 0, false});
    display = d.release();
    setCursorVisible(!fullScreen);
    return OpenFailure::Ok;
}

void closeWindow() {
    if (display == nullptr) {
        return;
    }
    if (display->context) {
        releaseFrame(*display);
        SDL_GL_MakeCurrent(display->window.get(), nullptr);
    }
    if (display->window) {
        rememberWindowPlace(display->window.get());
    }
    delete display;
    display = nullptr;
    setCursorVisible(true);
}

bool windowIsOpen() {
    return display != nullptr;
}

void presentFrame() {
    if (display == nullptr) {
        return;
    }
    Display& d = *display;
    int drawableWidth = 0;
    int drawableHeight = 0;
    XSizeHold hold(d.window.get(), d.holdForSize);
    if (!drawableWithinBound(d, drawableWidth, drawableHeight)) {
        hold.release();
        askWithinBound(d, drawableWidth, drawableHeight);
        scheduleNextFrame(d);
        return;
    }
    if (subBufferPresentUsable(d.subBuffer)) {
        presentChanges(d, drawableWidth, drawableHeight, hold);
    } else {
        scaleFrameOnto(d, 0, drawableWidth, drawableHeight);
        hold.release();
        SDL_GL_SwapWindow(d.window.get());
    }
    bindFrameForDrawing(d);
    scheduleNextFrame(d);
}

int64_t nextFrameDueUs() {
    return display != nullptr ? display->nextFrameDueUs : 0;
}

void presentWholeFrameNext() {
    wholePresentWanted = true;
}

void setCursorVisible(bool visible) {
    cursorShown = visible;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
}

bool cursorVisible() {
    return cursorShown;
}

std::vector<uint8_t> readFrame(int& width, int& height) {
    width = 0;
    height = 0;
    if (display == nullptr) {
        return {};
    }
    width = display->frame.width;
    height = display->frame.height;
    return readBoundPixels(width, height);
}

void refuseFullScreenForTests(bool refuse) {
    fullScreenRefused = refuse;
}

std::vector<uint8_t> scaleFrameForTests(int windowWidth, int windowHeight) {
    if (display == nullptr || windowWidth <= 0 || windowHeight <= 0) {
        return {};
    }
    Display& d = *display;
    ColourTarget window;
    std::vector<uint8_t> rgb;
    if (createTarget(d.gl, window, windowWidth, windowHeight)) {
        // White to start with: black bars must come from the scaling.
        GLfloat clearColour[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
        scaleFrameOnto(d, window.frameBuffer, windowWidth, windowHeight);
        d.gl.bindFramebuffer(GL_READ_FRAMEBUFFER, window.frameBuffer);
        rgb = readBoundPixels(windowWidth, windowHeight);
    }
    releaseTarget(d.gl, window);
    bindFrameForDrawing(d);
    return rgb;
}

void choosePacingForTests(PacingChoice choice) {
    pacingChoice = choice;
}

void scaleNextPresentWholeForTests() {
    scaledWholeForTests = true;
}

int partialPresentsForTests() {
    return display != nullptr ? display->partialPresents : 0;
}

void pretendRefreshRateForTests(int refreshHz) {
    pretendedRefreshHz = refreshHz;
}

const FramePacer* framePacerForTests() {
    return display != nullptr ? &display->pacer : nullptr;
}
