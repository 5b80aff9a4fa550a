// The display window over SDL2 and OpenGL: a fixed-size off-screen frame scaled to the drawable.
#include "platform/display.h"

#include "platform/resources.h"
#include "platform/sdl/sdl_check.h"
#include "platform/sdl/video.h"

#define GL_GLEXT_PROTOTYPES 0
#include <SDL_opengl.h>

#include <algorithm>
#include <memory>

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

// Everything one opening holds; destroyed whole by closeWindow.
struct Display {
    WindowPtr window;
    ContextPtr context;
    FrameBufferCalls gl;
    GLuint frameBuffer = 0;
    GLuint colourBuffer = 0;
    int width = 0;
    int height = 0;
};

std::unique_ptr<Display> display;
bool fullScreenRefused = false;
bool cursorShown = true;
bool minimised = false;

bool createFrame(Display& d) {
    if (!d.gl.load()) {
        return false;
    }
    d.gl.genRenderbuffers(1, &d.colourBuffer);
    d.gl.bindRenderbuffer(GL_RENDERBUFFER, d.colourBuffer);
    d.gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, d.width, d.height);
    d.gl.genFramebuffers(1, &d.frameBuffer);
    d.gl.bindFramebuffer(GL_FRAMEBUFFER, d.frameBuffer);
    d.gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                 d.colourBuffer);
    if (d.gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        return false;
    }
    glViewport(0, 0, d.width, d.height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

void releaseFrame(Display& d) {
    if (d.frameBuffer != 0) {
        d.gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
        d.gl.deleteFramebuffers(1, &d.frameBuffer);
        d.frameBuffer = 0;
    }
    if (d.colourBuffer != 0) {
        d.gl.deleteRenderbuffers(1, &d.colourBuffer);
        d.colourBuffer = 0;
    }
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

} // namespace

SDL_Window* currentSdlWindow() {
    return display ? display->window.get() : nullptr;
}

bool startSdlVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return true;
    }
    // The game keeps the screen saver off while it runs.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    // Minimising a full-screen window on focus loss would pause games behind Alt+Tab.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (!sdlOk(SDL_InitSubSystem(SDL_INIT_VIDEO), "SDL_InitSubSystem(video)")) {
        return false;
    }
    // Held for the whole run: the F1 toggle then reopens without reloading the OpenGL driver.
    sdlOk(SDL_GL_LoadLibrary(nullptr), "SDL_GL_LoadLibrary");
    return true;
}

void setWindowMinimised(bool value) {
    minimised = value;
}
bool windowMinimised() {
    return minimised;
}

bool fullScreenAvailable() {
    if (fullScreenRefused || !startSdlVideo()) {
        return false;
    }
    SDL_DisplayMode mode;
    return SDL_GetDesktopDisplayMode(0, &mode) == 0;
}

OpenFailure openWindow(const char* title, int width, int height, bool fullScreen) {
    closeWindow();
    if (!startSdlVideo()) {
        return OpenFailure::WindowNotCreated;
    }
    auto d = std::make_unique<Display>();
    d->width = width;
    d->height = height;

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
    }
    d->window.reset(sdlCheck(SDL_CreateWindow(title, x, y, windowWidth, windowHeight, flags),
                             "SDL_CreateWindow"));
    if (!d->window) {
        return OpenFailure::WindowNotCreated;
    }
    SDL_SetWindowResizable(d->window.get(), SDL_FALSE);

    d->context.reset(sdlCheck(SDL_GL_CreateContext(d->window.get()), "SDL_GL_CreateContext"));
    if (!d->context) {
        return OpenFailure::NoContext;
    }
    if (!sdlOk(SDL_GL_MakeCurrent(d->window.get(), d->context.get()), "SDL_GL_MakeCurrent")) {
        return OpenFailure::CantActivate;
    }
    // Vertical sync paces the frames; where it is refused, frames run free.
    if (SDL_GL_SetSwapInterval(1) != 0) {
        SDL_GL_SetSwapInterval(0);
    }
    if (!createFrame(*d)) {
        releaseFrame(*d);
        return OpenFailure::NoFrameBuffer;
    }
    setWindowIcon(d->window.get());
    SDL_ShowWindow(d->window.get());
    SDL_RaiseWindow(d->window.get());
    minimised = false;
    // A new window is shown, raised and given the focus: it starts active.
    queueWindowMessage({MessageKind::Activate, 0, false});
    display = std::move(d);
    setCursorVisible(!fullScreen);
    return OpenFailure::Ok;
}

void closeWindow() {
    if (!display) {
        return;
    }
    if (display->context) {
        releaseFrame(*display);
        SDL_GL_MakeCurrent(display->window.get(), nullptr);
    }
    display.reset();
    setCursorVisible(true);
}

bool windowIsOpen() {
    return display != nullptr;
}

void presentFrame() {
    if (!display) {
        return;
    }
    Display& d = *display;
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(d.window.get(), &drawableWidth, &drawableHeight);
    // Largest rectangle of the frame's aspect that fits; the rest stays black.
    int outWidth = drawableWidth;
    int outHeight = drawableWidth * d.height / d.width;
    if (outHeight > drawableHeight) {
        outHeight = drawableHeight;
        outWidth = drawableHeight * d.width / d.height;
    }
    int left = (drawableWidth - outWidth) / 2;
    int bottom = (drawableHeight - outHeight) / 2;

    d.gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    d.gl.bindFramebuffer(GL_READ_FRAMEBUFFER, d.frameBuffer);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0, 0, 0, 0);
    // Only bars need clearing: a software renderer spends a whole pass on a clear that the blit
    // would overwrite anyway.
    if (outWidth != drawableWidth || outHeight != drawableHeight) {
        glClear(GL_COLOR_BUFFER_BIT);
    }
    GLenum filter = (outWidth == d.width && outHeight == d.height) ? GL_NEAREST : GL_LINEAR;
    d.gl.blitFramebuffer(0, 0, d.width, d.height, left, bottom, left + outWidth, bottom + outHeight,
                         GL_COLOR_BUFFER_BIT, filter);
    SDL_GL_SwapWindow(d.window.get());
    d.gl.bindFramebuffer(GL_FRAMEBUFFER, d.frameBuffer);
    glViewport(0, 0, d.width, d.height);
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
    if (!display) {
        return {};
    }
    width = display->width;
    height = display->height;
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

void refuseFullScreenForTests(bool refuse) {
    fullScreenRefused = refuse;
}
