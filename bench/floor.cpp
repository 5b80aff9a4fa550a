// The floor of a frame's cost on a desktop: a full-screen SDL2 + OpenGL window that clears a
// 640 x 480 off-screen frame, scales it onto the screen with GL_LINEAR keeping its 4:3 shape,
// and swaps - nothing else. It presents as the game does: at the display's refresh rate (where
// the swap does not wait for it, it waits out the rest of the period itself) and with the number
// of software-renderer drawing threads the game asks for on this desktop, so the two differ only
// by what the game draws. The whole-program benchmark runs it beside the game and reports the
// game's figures against it. Runs until it is closed or gets SIGTERM or SIGINT.
//
// Usage: brik_bench_floor   (on a desktop or an Xvfb; DISPLAY selects it)
#include "platform/clock.h"
#include "platform/frame_pacing.h"
#include "platform/frame_scaling.h"
#include "platform/software_renderer.h"

#define GL_GLEXT_PROTOTYPES 0
#include <SDL.h>
#include <SDL_opengl.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

// The frame-buffer calls, looked up at run time as the game does.
struct FrameBufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;

    template <typename T> static bool look(T& call, const char* name) {
        call = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
        return call != nullptr;
    }

    bool load() {
        return look(genFramebuffers, "glGenFramebuffers") &&
               look(bindFramebuffer, "glBindFramebuffer") &&
               look(genRenderbuffers, "glGenRenderbuffers") &&
               look(bindRenderbuffer, "glBindRenderbuffer") &&
               look(renderbufferStorage, "glRenderbufferStorage") &&
               look(framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
               look(blitFramebuffer, "glBlitFramebuffer");
    }
};

// The drawing threads the game asks Mesa's software renderer for on this desktop, unless
// LP_NUM_THREADS says otherwise; read when the first context is made.
void sizeRendererThreadsAsTheGame() {
    SDL_DisplayMode desktop{};
    if (std::getenv("LP_NUM_THREADS") != nullptr || SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
        return;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool x11 = driver != nullptr && std::strcmp(driver, "x11") == 0;
    const int threads =
        softwareRendererThreads(static_cast<int64_t>(desktop.w) * desktop.h,
                                static_cast<int>(std::thread::hardware_concurrency()), x11);
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

int refreshRateOf(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int index = SDL_GetWindowDisplayIndex(window);
    return index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 ? mode.refresh_rate : 0;
}

bool quitEventWaiting() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int, char**) {
    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "brik_bench_floor: %s\n", SDL_GetError());
        return 1;
    }
    sizeRendererThreadsAsTheGame();
    // The window the game asks for: double-buffered, no depth or stencil buffer.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Rect desktop{0, 0, kFrameWidth, kFrameHeight};
    SDL_GetDisplayBounds(0, &desktop);
    SDL_Window* window = SDL_CreateWindow("floor", desktop.x, desktop.y, desktop.w, desktop.h,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN_DESKTOP |
                                              SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    FrameBufferCalls gl;
    if (context == nullptr || !gl.load()) {
        std::fprintf(stderr, "brik_bench_floor: %s\n", SDL_GetError());
        return 1;
    }
    // Paced like the game: vertical sync where the driver grants it and means it, else by waiting.
    const bool vsync = SDL_GL_SetSwapInterval(1) == 0;
    FramePacer pacer;
    startFramePacing(pacer, refreshRateOf(window), vsync, processClockUs());
    SDL_ShowCursor(SDL_DISABLE);

    GLuint colour = 0;
    GLuint frame = 0;
    gl.genRenderbuffers(1, &colour);
    gl.bindRenderbuffer(GL_RENDERBUFFER, colour);
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kFrameWidth, kFrameHeight);
    gl.genFramebuffers(1, &frame);
    gl.bindFramebuffer(GL_FRAMEBUFFER, frame);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glClearColor(0, 0, 0, 0);

    while (stopRequested == 0 && !quitEventWaiting()) {
        gl.bindFramebuffer(GL_FRAMEBUFFER, frame);
        glViewport(0, 0, kFrameWidth, kFrameHeight);
        glClear(GL_COLOR_BUFFER_BIT);

        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(window, &width, &height);
        const FramePlacement place = placeFrame(kFrameWidth, kFrameHeight, width, height);
        gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl.bindFramebuffer(GL_READ_FRAMEBUFFER, frame);
        glViewport(0, 0, width, height);
        // The bars beside a 4:3 picture on a wide screen are black.
        if (place.width != width || place.height != height) {
            glClear(GL_COLOR_BUFFER_BIT);
        }
        gl.blitFramebuffer(0, 0, kFrameWidth, kFrameHeight, place.left, place.bottom,
                           place.left + place.width, place.bottom + place.height,
                           GL_COLOR_BUFFER_BIT, GL_LINEAR);
        SDL_GL_SwapWindow(window);
        const int64_t now = processClockUs();
        const int64_t deadline = frameWaitDeadline(pacer, now);
        if (deadline > now) {
            sleepUntilProcessClockUs(deadline);
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
