// Opening and closing the display window with its OpenGL context and its off-screen frame.
#include "platform/display.h"

#include "platform/resources.h"
#include "platform/sdl/open_display.h"
#include "platform/sdl/sdl_check.h"
#include "platform/sdl/video.h"
#include "platform/sdl/window_place.h"
#include "platform/sdl/x_size_hold.h"

#include <memory>

namespace {

// A plain pointer, so nothing calls SDL or OpenGL from a destructor as the process ends (when the
// window system may already be gone); closeWindow releases it.
Display* display = nullptr;
bool cursorShown = true;
bool minimised = false;

// On Wayland one window serves every opening and only its mode changes: SDL 2.26 with libdecor
// crashes in the first event dispatch after a decorated window was destroyed and another made
// (a bare SDL program does the same on weston). Everything else an opening holds (the context,
// the frame, the title's texture) is made anew there as everywhere.
WindowPtr keptWindow;

bool keepsItsWindow() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && SDL_strcmp(driver, "wayland") == 0;
}

// The kept window in the mode of this opening.
SDL_Window* reuseKeptWindow(bool fullScreen) {
    SDL_Window* window = keptWindow.get();
    SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_SetWindowResizable(window, fullScreen ? SDL_FALSE : SDL_TRUE);
    return keptWindow.release();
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

Display* openDisplay() {
    return display;
}

SDL_Window* currentSdlWindow() {
    return display != nullptr ? display->window.get() : nullptr;
}

void setWindowMinimised(bool value) {
    minimised = value;
}
bool windowMinimised() {
    return minimised;
}

OpenFailure openWindow(const char* title, int width, int height, bool fullScreen) {
    closeWindow();
    if (startVideo() != VideoStart::Ok) {
        return OpenFailure::WindowNotCreated;
    }
    auto d = std::make_unique<Display>();
    d->openedFullScreen = fullScreen;

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    WindowOpening opening{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
    SDL_Rect desktop;
    if (fullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Created at the desktop's size as well, so the window covers the screen even where no
        // window manager acts on the full-screen request.
        if (SDL_GetDisplayBounds(0, &desktop) == 0) {
            opening = {desktop.x, desktop.y, desktop.w, desktop.h};
        }
    } else {
        // Opens at the frame's size, or where the player last left it; the player may resize it
        // (the frame scales with it).
        flags |= SDL_WINDOW_RESIZABLE;
        opening = windowedOpening(width, height);
    }
    d->window.reset(keptWindow ? reuseKeptWindow(fullScreen)
                               : sdlCheck(SDL_CreateWindow(title, opening.x, opening.y,
                                                           opening.width, opening.height, flags),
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
    if (!createFrame(d->targets, width, height)) {
        releaseFrame(d->targets);
        return OpenFailure::NoFrameBuffer;
    }
    d->bound = findDrawableBound();
    // Where the frame is scaled on the CPU and put on the window by the game itself, OpenGL
    // never draws to the window: its size needs no hold.
    startXPicturePresent(d->window.get(), d->picture);
    d->holdForSize = softwareRendering() && !xPicturePresentUsable(d->picture);
    if (!fullScreen) {
        // Window managers keep the window within it; presentFrame keeps it against the others.
        SDL_SetWindowMaximumSize(d->window.get(), d->bound.width, d->bound.height);
    }
    // Vertical sync paces the frames where the driver grants it and means it; elsewhere the
    // presents pace themselves. Nothing is shown on a headless driver: there is nothing to pace.
    startPresents(*d, SDL_GL_SetSwapInterval(1) == 0);

    if (!xPicturePresentUsable(d->picture)) {
        startSubBufferPresent(d->window.get(), d->subBuffer);
    }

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
    stopXPicturePresent(display->picture);
    if (display->context) {
        releaseFrame(display->targets);
        SDL_GL_MakeCurrent(display->window.get(), nullptr);
    }
    // A window opened full-screen says nothing of where the player keeps the window, also where
    // no window manager made it full-screen (one started later would show its size).
    if (display->window && !display->openedFullScreen) {
        rememberWindowPlace(display->window.get());
    }
    if (display->window && keepsItsWindow()) {
        keptWindow = std::move(display->window);
    }
    delete display;
    display = nullptr;
    setCursorVisible(true);
}

bool windowIsOpen() {
    return display != nullptr;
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
    width = display->targets.frame.width;
    height = display->targets.frame.height;
    return readBoundPixels(width, height);
}

std::vector<uint8_t> scaleFrameForTests(int windowWidth, int windowHeight) {
    if (display == nullptr || windowWidth <= 0 || windowHeight <= 0) {
        return {};
    }
    FrameTargets& t = display->targets;
    ColourTarget window;
    std::vector<uint8_t> rgb;
    if (createTarget(t.gl, window, windowWidth, windowHeight)) {
        // White to start with: black bars must come from the scaling.
        GLfloat clearColour[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
        scaleFrameOnto(t, window.frameBuffer, windowWidth, windowHeight);
        t.gl.bindFramebuffer(GL_READ_FRAMEBUFFER, window.frameBuffer);
        rgb = readBoundPixels(windowWidth, windowHeight);
    }
    releaseTarget(t.gl, window);
    bindFrameForDrawing(t);
    return rgb;
}
