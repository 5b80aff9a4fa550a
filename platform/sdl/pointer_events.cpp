/*
 * Turns SDL mouse events into Pointer messages placed in frame pixels. takePointerEvent sorts
 * events by type and passes over those of other windows; queuePointer then converts the position
 * through framePointOfWindow and adds to the caller's queue. The conversion relies on the open
 * Display for the window, drawable and frame sizes, so without an open window nothing is queued.
 */
#include "platform/sdl/pointer_events.h"

#include "platform/frame_scaling.h"
#include "platform/sdl/open_display.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Points beside the picture can lie far outside the frame, and a plain cast could wrap them to the
// other side: 40000 becomes 32767 here, not -25536.
int16_t clampedToMessage(int value) {
    return static_cast<int16_t>(std::clamp<int>(value, std::numeric_limits<int16_t>::min(),
                                                std::numeric_limits<int16_t>::max()));
}

bool ofOpenWindow(Uint32 windowId) {
    const Display* d = openDisplay();
    return d != nullptr && d->window && SDL_GetWindowID(d->window.get()) == windowId;
}

void queuePointer(std::deque<Message>& queue, PointerAction action, int windowX, int windowY) {
    int x = 0;
    int y = 0;
    if (!framePointOfWindow(windowX, windowY, x, y)) {
        return;
    }
    Message message{MessageKind::Pointer, 0, false};
    message.pointer = action;
    message.x = clampedToMessage(x);
    message.y = clampedToMessage(y);
    // Only the newest message is compared, so a press between two moves keeps its place: Move,
    // LeftPress, Move stay three messages.
    if (action == PointerAction::Move && !queue.empty() &&
        queue.back().kind == MessageKind::Pointer && queue.back().pointer == PointerAction::Move) {
        queue.back() = message;
        return;
    }
    queue.push_back(message);
}

} // namespace

bool framePointOfWindow(int windowX, int windowY, int& frameX, int& frameY) {
    const Display* d = openDisplay();
    if (d == nullptr || !d->window) {
        return false;
    }
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(d->window.get(), &windowWidth, &windowHeight);
    // These stay 0 until presentChanges records a swap; until then the drawable's current size is
    // used.
    int drawableWidth = d->swappedWidth;
    int drawableHeight = d->swappedHeight;
    if (drawableWidth <= 0 || drawableHeight <= 0) {
        SDL_GL_GetDrawableSize(d->window.get(), &drawableWidth, &drawableHeight);
    }
    const int frameWidth = d->targets.frame.width;
    const int frameHeight = d->targets.frame.height;
    if (windowWidth <= 0 || windowHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0 ||
        frameWidth <= 0 || frameHeight <= 0) {
        return false;
    }
    const FramePlacement p = placeFrame(frameWidth, frameHeight, drawableWidth, drawableHeight);
    // The divisions below need a placement that is not empty.
    if (p.width <= 0 || p.height <= 0) {
        return false;
    }
    // The middle of the window point, in drawable pixels from the lower-left corner.
    const double across = (windowX + 0.5) * drawableWidth / windowWidth;
    // SDL counts y downwards, the frame upwards: with a window 600 high and a drawable 1200 high,
    // windowY 0 gives 1199 and windowY 599 gives 1.
    const double up = (windowHeight - windowY - 0.5) * drawableHeight / windowHeight;
    // Rounding down keeps a point just left of the picture outside it: -0.3 becomes -1, where a
    // cast alone would give 0. Points outside the frame still return true, with coordinates beyond
    // its edges.
    frameX = static_cast<int>(std::floor((across - p.left) * frameWidth / p.width));
    frameY = static_cast<int>(std::floor((up - p.bottom) * frameHeight / p.height));
    return true;
}

bool takePointerEvent(const SDL_Event& event, std::deque<Message>& queue) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (ofOpenWindow(event.motion.windowID)) {
            queuePointer(queue, PointerAction::Move, event.motion.x, event.motion.y);
        }
        return true;
    case SDL_MOUSEBUTTONDOWN:
        if (ofOpenWindow(event.button.windowID) &&
            (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT)) {
            queuePointer(queue,
                         event.button.button == SDL_BUTTON_LEFT ? PointerAction::LeftPress
                                                                : PointerAction::RightPress,
                         event.button.x, event.button.y);
        }
        return true;
    case SDL_MOUSEWHEEL: {
        if (!ofOpenWindow(event.wheel.windowID) || event.wheel.y == 0) {
            return true;
        }
        // A wheel whose direction the desktop turns round turns the steps round too.
        const int steps =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        // One message per step, at most 8 per event: a turn of 12 queues 8.
        for (int i = 0; i < std::min(std::abs(steps), 8); ++i) {
            queuePointer(queue, steps > 0 ? PointerAction::WheelUp : PointerAction::WheelDown, x,
                         y);
        }
        return true;
    }
    // Releases count as handled but queue nothing.
    case SDL_MOUSEBUTTONUP:
        return true;
    default:
        return false;
    }
}
