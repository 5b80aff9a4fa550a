#include "platform/sdl/window_place.h"

#include "platform/display.h"
#include "platform/sdl/drawable_bound.h"

#include <algorithm>

namespace {

// The frame a window manager draws around the window: its width on each side.
struct FrameExtents {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// Where the player last left the window, kept for the rest of the run: a window reopened after
// full-screen comes back there. Unknown until a window has closed; the first window opens at the
// frame's size. The client area (the window's own pixels) as the window manager reports it, and
// the frame around it, which the window manager places where a new window is asked to be.
struct WindowPlace {
    bool known = false;
    SDL_Rect client{};
    FrameExtents frame;
};
WindowPlace lastWindowPlace;
// The size a former run left the window at (0 x 0: none).
SDL_Point preferredSize{0, 0};

// The display a rectangle lies on most; -1 when it lies on none (a monitor unplugged, a smaller
// desktop), where a window would be hidden.
int displayHolding(const SDL_Rect& rect) {
    int best = -1;
    int64_t bestArea = 0;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        SDL_Rect common;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 &&
            SDL_IntersectRect(&bounds, &rect, &common) == SDL_TRUE &&
            int64_t{common.w} * common.h > bestArea) {
            best = i;
            bestArea = int64_t{common.w} * common.h;
        }
    }
    return best;
}

// The part of a display that windows may take (without panels and docks), or its whole bounds.
SDL_Rect usableBoundsOf(int display) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
        SDL_GetDisplayBounds(display, &bounds);
    }
    return bounds;
}

// A length no larger than room, nor smaller than least.
int fitted(int length, int room, int least) {
    return std::max(std::min(length, room), least);
}

// A start that keeps [start, start + length) inside [low, low + room) where it fits, else at low.
int keptInside(int start, int length, int low, int room) {
    return std::max(std::min(start, low + room - length), low);
}

// At the frame's size in the middle of the screen, smaller where the screen is.
WindowOpening centredOpening(int width, int height) {
    WindowOpening opening;
    const SDL_Rect usable = usableBoundsOf(0);
    opening.width = usable.w > 0 ? fitted(width, usable.w, kMinimumWindowWidth) : width;
    opening.height = usable.h > 0 ? fitted(height, usable.h, kMinimumWindowHeight) : height;
    return opening;
}

} // namespace

void rememberWindowPlace(SDL_Window* window) {
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) {
        return; // full-screen (desktop full-screen included) says nothing of the window
    }
    WindowPlace place;
    SDL_GetWindowPosition(window, &place.client.x, &place.client.y);
    SDL_GetWindowSize(window, &place.client.w, &place.client.h);
    FrameExtents& f = place.frame;
    if (SDL_GetWindowBordersSize(window, &f.top, &f.left, &f.bottom, &f.right) != 0) {
        f = {}; // no window manager, or one that does not say
    }
    if (place.client.w > 0 && place.client.h > 0) {
        place.known = true;
        lastWindowPlace = place;
    }
}

WindowOpening windowedOpening(int frameWidth, int frameHeight) {
    if (!lastWindowPlace.known) {
        return preferredSize.x > 0 && preferredSize.y > 0
                   ? centredOpening(preferredSize.x, preferredSize.y)
                   : centredOpening(frameWidth, frameHeight);
    }
    const SDL_Rect& client = lastWindowPlace.client;
    const FrameExtents& f = lastWindowPlace.frame;
    SDL_Rect outer{client.x - f.left, client.y - f.top, client.w + f.left + f.right,
                   client.h + f.top + f.bottom};
    const int display = displayHolding(outer);
    if (display < 0) {
        return centredOpening(client.w, client.h);
    }
    // The whole window, its frame included, stays on the screen: one larger than the screen's
    // free part shrinks to it, one partly off it comes back onto it.
    const SDL_Rect usable = usableBoundsOf(display);
    WindowOpening opening;
    opening.width = fitted(client.w, usable.w - f.left - f.right, kMinimumWindowWidth);
    opening.height = fitted(client.h, usable.h - f.top - f.bottom, kMinimumWindowHeight);
    outer.w = opening.width + f.left + f.right;
    outer.h = opening.height + f.top + f.bottom;
    // The window manager puts the frame's corner where a new window is asked to be, so the
    // client area comes back exactly where it was.
    opening.x = keptInside(outer.x, outer.w, usable.x, usable.w);
    opening.y = keptInside(outer.y, outer.h, usable.y, usable.h);
    return opening;
}

void preferWindowSize(int width, int height) {
    preferredSize = width > 0 && height > 0 ? SDL_Point{width, height} : SDL_Point{0, 0};
}

bool windowSizeAsLeft(int& width, int& height) {
    if (!lastWindowPlace.known) {
        return false;
    }
    width = lastWindowPlace.client.w;
    height = lastWindowPlace.client.h;
    return true;
}
