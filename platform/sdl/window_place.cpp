#include "platform/sdl/window_place.h"

namespace {

// Where the player last left the window (position and size in screen coordinates), kept for the
// rest of the run: a window reopened after full-screen comes back there. Unknown until a window
// has closed; the first window opens at the frame's size.
struct WindowPlace {
    bool known = false;
    SDL_Rect rect{};
};
WindowPlace lastWindowPlace;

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

} // namespace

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

WindowOpening windowedOpening(int frameWidth, int frameHeight) {
    WindowOpening opening;
    opening.width = frameWidth;
    opening.height = frameHeight;
    if (lastWindowPlace.known) {
        opening.width = lastWindowPlace.rect.w;
        opening.height = lastWindowPlace.rect.h;
        if (onSomeDisplay(lastWindowPlace.rect)) {
            opening.x = lastWindowPlace.rect.x;
            opening.y = lastWindowPlace.rect.y;
        }
    }
    return opening;
}
