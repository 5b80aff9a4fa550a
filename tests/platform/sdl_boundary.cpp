/*
 * Puts hand-built events into SDL's queue and drains the messages the platform makes of them. The
 * push functions each fill a zeroed event and queue it; deliverWaitingMessages then polls up to
 * the next Paint and passes what it took to windowProcedure. The fixtures empty the queues around
 * each test, so that no event leaks from one to the next. EventScript holds pushes back until
 * their frame comes up and moves the fake clock as it goes, while VirtualPad acts through SDL's
 * virtual joystick driver instead of pushing events.
 */
#include "tests/platform/sdl_boundary.h"

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "shell/window_procedure.h"
#include "state/app_state.h"
#include "state/key_tables.h"

#include <cstring>

void pushKey(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod, bool repeat) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.windowID = displayWindowId();
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    // SDL_PushEvent gives 0 for an event a filter dropped and a negative value on error, so only 1
    // means queued. A failed ASSERT leaves this function alone; the caller carries on.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void pushText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = displayWindowId();
    // Strictly less, to keep room for the terminating zero that strcpy writes.
    ASSERT_LT(std::strlen(utf8), sizeof event.text.text);
    std::strcpy(event.text.text, utf8);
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
    // SDL numbers windows from 1, so 0 matches none.
    return window != nullptr ? SDL_GetWindowID(window) : 0;
}

std::vector<Message> deliverWaitingMessages() {
    std::vector<Message> taken;
    Message message;
    // The Paint that ends the loop has already been polled: it is neither returned nor handed on.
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
    // Cleared first, so the 1 expected below must come from the delivered messages and not from an
    // earlier test.
    windowActive = 0;
    deliverWaitingMessages();
    ASSERT_EQ(windowActive, 1) << "a new window starts active";
    // Last, so that nothing the opening messages left in the tables reaches the test.
    clearKeyTables();
}

void SdlBoundaryTest::TearDown() {
    // Pads a test pulled out are closed before the window goes.
    deliverWaitingMessages();
    closeWindow();
    // After closing, to drop any events the closing itself queued.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    resetMessagesForTests();
}

void SdlWholeProgramTest::SetUp() {
    WholeProgramTest::SetUp();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    setFakeClock(50000);
}

void SdlWholeProgramTest::TearDown() {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    resetMessagesForTests();
    WholeProgramTest::TearDown();
}

void EventScript::tap(int frame, SDL_Keycode sym, SDL_Scancode code, Uint16 mod) {
    at(frame, [=] { pushKey(SDL_KEYDOWN, sym, code, mod); });
    at(frame + 1, [=] { pushKey(SDL_KEYUP, sym, code, mod); });
}

void EventScript::runBefore(int framesDrawn) {
    // The hook runs before each message, perhaps several times a frame; only the first call for a
    // frame number moves the clock and runs its steps.
    if (framesDrawn == posted) {
        return;
    }
    posted = framesDrawn;
    advanceFakeClock(20);
    // Steps run in the order they were added. A step must not add another for this same frame,
    // since that could move the vector during the loop.
    for (auto& step : steps[framesDrawn]) {
        step();
    }
}

VirtualPad::VirtualPad() {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) {
        // A constructor cannot use ASSERT, so failure is recorded here and joystick_ stays null
        // for ok() to report.
        ADD_FAILURE() << "SDL_JoystickAttachVirtual: " << SDL_GetError();
        return;
    }
    joystick_ = SDL_JoystickOpen(index);
    if (joystick_ == nullptr) {
        ADD_FAILURE() << "SDL_JoystickOpen: " << SDL_GetError();
        SDL_JoystickDetachVirtual(index);
        return;
    }
    id_ = SDL_JoystickInstanceID(joystick_);
}

VirtualPad::~VirtualPad() {
    unplug();
}

void VirtualPad::press(SDL_GameControllerButton button) {
    // SDL takes up the new state at its next joystick update, not in this call.
    SDL_JoystickSetVirtualButton(joystick_, button, SDL_PRESSED);
}

void VirtualPad::release(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(joystick_, button, SDL_RELEASED);
}

void VirtualPad::tilt(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
}

void VirtualPad::unplug() {
    if (joystick_ == nullptr) {
        return;
    }
    SDL_JoystickClose(joystick_);
    // Makes a second call return early, as when the destructor follows a test's own unplug. id_ is
    // kept, so instance() still names the pad that went.
    joystick_ = nullptr;
    // Device indices shift as pads come and go: find this one's by its instance.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id_) {
            SDL_JoystickDetachVirtual(i);
            return;
        }
    }
}
