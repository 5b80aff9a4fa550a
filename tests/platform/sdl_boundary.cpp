#include "tests/platform/sdl_boundary.h"

#include "platform/display.h"
#include "platform/events.h"
#include "shell/window_procedure.h"
#include "state/app_state.h"
#include "state/key_tables.h"

void pushKey(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod, bool repeat) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.windowID = displayWindowId();
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void pushWindowEvent(Uint8 windowEvent, Uint32 windowId) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = windowEvent;
    event.window.windowID = windowId;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void pushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

Uint32 displayWindowId() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    return window != nullptr ? SDL_GetWindowID(window) : 0;
}

std::vector<Message> deliverWaitingMessages() {
    std::vector<Message> taken;
    Message message;
    while (pollMessage(message) && message.kind != MessageKind::Paint) {
        taken.push_back(message);
        windowProcedure(message);
    }
    return taken;
}

void SdlBoundaryTest::SetUp() {
    resetMessagesForTests();
    ASSERT_EQ(openWindow("Brikavela boundary test", 640, 480, false), OpenFailure::Ok);
    windowId_ = displayWindowId();
    ASSERT_NE(windowId_, 0u);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    windowActive = 0;
    deliverWaitingMessages();
    ASSERT_EQ(windowActive, 1) << "a new window starts active";
    clearKeyTables();
}

void SdlBoundaryTest::TearDown() {
    closeWindow();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    resetMessagesForTests();
}
