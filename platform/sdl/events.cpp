// SDL events translated at the boundary into the game's messages and key codes.
#include "platform/events.h"

#include "platform/sdl/key_translation.h"
#include "platform/sdl/video.h"

#include <atomic>
#include <deque>

namespace {

std::deque<Message> testMessages;
std::deque<Message> windowMessages;
// The window is painted once more as it is minimised, so a running game sees the change.
bool paintAfterMinimise = false;
std::atomic<bool> closeRequested{false};

bool translateWindowEvent(const SDL_WindowEvent& event, Message& out) {
    switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
        setWindowMinimised(true);
        paintAfterMinimise = true;
        out = {MessageKind::Activate, 0, true};
        return true;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        setWindowMinimised(false);
        out = {MessageKind::Activate, 0, false};
        return true;
    case SDL_WINDOWEVENT_CLOSE:
        out = {MessageKind::Close, 0, false};
        return true;
    default:
        return false;
    }
}

// One SDL event as a message; false for events the game does not see.
bool translateEvent(const SDL_Event& event, Message& out) {
    switch (event.type) {
    case SDL_QUIT:
        out = {MessageKind::Close, 0, false};
        return true;
    case SDL_WINDOWEVENT:
        return translateWindowEvent(event.window, out);
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        int key = virtualKeyOf(event.key.keysym);
        if (key == 0) {
            return false;
        }
        out.kind = event.type == SDL_KEYDOWN ? MessageKind::KeyDown : MessageKind::KeyUp;
        out.key = static_cast<uint8_t>(key);
        out.minimised = false;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

bool pollMessage(Message& out) {
    if (closeRequested.exchange(false)) {
        out = {MessageKind::Close, 0, false};
        return true;
    }
    if (!windowMessages.empty()) {
        out = windowMessages.front();
        windowMessages.pop_front();
        return true;
    }
    if (!testMessages.empty()) {
        out = testMessages.front();
        testMessages.pop_front();
        return true;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (translateEvent(event, out)) {
                return true;
            }
        }
    }
    if (currentSdlWindow() != nullptr && (!windowMinimised() || paintAfterMinimise)) {
        paintAfterMinimise = false;
        out = {MessageKind::Paint, 0, false};
        return true;
    }
    return false;
}

void waitForMessage(int timeoutMs) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && testMessages.empty() && !closeRequested) {
        SDL_WaitEventTimeout(nullptr, timeoutMs);
    }
}

void queueWindowMessage(const Message& message) {
    windowMessages.push_back(message);
}

void requestCloseMessage() {
    closeRequested = true;
}

void postMessageForTests(const Message& message) {
    testMessages.push_back(message);
}

void resetMessagesForTests() {
    testMessages.clear();
    windowMessages.clear();
    paintAfterMinimise = false;
    closeRequested = false;
}

void simulateMinimiseForTests(bool minimised) {
    setWindowMinimised(minimised);
    paintAfterMinimise = minimised;
    testMessages.push_back({MessageKind::Activate, 0, minimised});
}
