/*
 * Limits a window's drawable to what OpenGL and the displays can use. The caller keeps the bound:
 * drawableWithinBound measures again through findDrawableBound when the drawable exceeds it, and
 * askWithinBound shrinks the window using that bound and the sizes the check handed back.
 * Measuring needs a current OpenGL context.
 */
#include "platform/sdl/drawable_bound.h"

#include "platform/sdl/video.h"

#define GL_GLEXT_PROTOTYPES 0
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdint>

DrawableBound findDrawableBound() {
    GLint viewport[2] = {0, 0};
    GLint renderbuffer = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    int width = std::min<int>(viewport[0], renderbuffer);
    int height = std::min<int>(viewport[1], renderbuffer);
    // Starts empty, and SDL_UnionRect ignores an empty rectangle: two 1920 x 1080 displays side by
    // side give 3840 x 1080.
    SDL_Rect screen{};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0) {
            SDL_UnionRect(&screen, &bounds, &screen);
        }
    }
    // With no display answering, the OpenGL limits stand alone.
    if (screen.w > 0 && screen.h > 0) {
        width = std::min(width, screen.w);
        height = std::min(height, screen.h);
    }
    return {std::max(width, kMinimumWindowWidth), std::max(height, kMinimumWindowHeight)};
}

bool drawableWithinBound(SDL_Window* window, DrawableBound& bound, int& drawableWidth,
                         int& drawableHeight) {
    endIfTheWaylandConnectionFailed();
    SDL_PumpEvents();
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    if (drawableWidth <= bound.width && drawableHeight <= bound.height) {
        return true;
    }
    bound = findDrawableBound(); // the displays may have grown
    return drawableWidth <= bound.width && drawableHeight <= bound.height;
}

void askWithinBound(SDL_Window* window, const DrawableBound& bound, int drawableWidth,
                    int drawableHeight) {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    // Window and drawable sizes differ on a high-density display: the bound is the drawable's.
    auto within = [](int window, int drawable, int bound) {
        // A window 3000 wide with a drawable of 6000 and a bound of 3840 is asked down to 3000 *
        // 3840 / 6000 = 1920. The product is taken in 64 bits, so it cannot overflow.
        return drawable <= bound
                   ? window
                   : static_cast<int>(static_cast<int64_t>(window) * bound / drawable);
    };
    SDL_SetWindowSize(window, within(windowWidth, drawableWidth, bound.width),
                      within(windowHeight, drawableHeight, bound.height));
}
