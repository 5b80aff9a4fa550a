// SDL events translated at the boundary into the game's messages and key codes.
#include "platform/events.h"

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/key_names.h"
#include "platform/sdl/gamepad.h"
#include "platform/sdl/key_translation.h"
#include "platform/sdl/mixer_upkeep.h"
#include "platform/sdl/pointer_events.h"
#include "platform/sdl/video.h"
#include "state/key_tables.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <vector>

namespace {

constexpr int64_t kMicrosecondsPerMillisecond = 1000;
// The longest the loop sleeps between update steps when no window shows frames.
constexpr int64_t kLongestIdleWaitUs = 100000;

std::deque<Message> testMessages;
std::deque<Message> windowMessages;
// Messages made from SDL events and not yet taken: one event may make several (a pad pulled out
// lets go of every key it held).
std::deque<Message> inputMessages;
// The window is painted once more as it is minimised, so a running game sees the change.
bool paintAfterMinimise = false;
// Controllers start once the first frame is on the screen, so they never delay it.
bool firstPaintTaken = false;
std::atomic<bool> closeRequested{false};

// How many sources hold each key down: every keyboard key, and the pads together as one. A key
// goes up only when the last of them lets go, so one source never releases what another holds.
std::array<uint8_t, 256> keyHolders{};
// The code each keyboard key went down as, 0 while it is up. It comes up as that code and
// repeats as it, whatever Alt, Shift or NumLock say by then, so no key is left stuck down.
std::array<uint8_t, SDL_NUM_SCANCODES> keyOfScancode{};
// Key changes the pads made, waiting to become messages.
std::vector<PadKeyEvent> padChanges;

void queueKey(MessageKind kind, uint8_t key, uint8_t letter = 0) {
    inputMessages.push_back({kind, key, false, letter});
}

void holdKey(uint8_t key, uint8_t letter = 0) {
    if (keyHolders[key] < UINT8_MAX) {
        ++keyHolders[key];
    }
    queueKey(MessageKind::KeyDown, key, letter);
}

void letGoOfKey(uint8_t key) {
    if (keyHolders[key] > 0) {
        --keyHolders[key];
    }
    if (keyHolders[key] == 0) {
        queueKey(MessageKind::KeyUp, key);
    }
}

bool tracked(SDL_Scancode code) {
    return code > SDL_SCANCODE_UNKNOWN && code < SDL_NUM_SCANCODES;
}

// The letter the keyboard layout typed with a letter-place key (Message::letter). SDL sends what a
// key types as a text-input event right behind its key-down, already as the layout, Shift and
// Caps Lock make it (a switched layout group included, which the key's symbol does not follow):
// that event is taken here with its key-down, so one key is one message, repeats included.
uint8_t takeLayoutLetter(const SDL_Keysym& keysym) {
    if (!isLetterPlace(keysym.scancode) || (keysym.mod & KMOD_ALT) != 0) {
        return 0;
    }
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
        next.type != SDL_TEXTINPUT) {
        return 0;
    }
    SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    return layoutLetterOf(next.text.text);
}

// A key the game reads only when asked for (extraKeysRead): its code, or 0. A punctuation key
// is known by its place, whatever the layout types with it; any other by its name.
int extraKeyOf(const SDL_Keysym& keysym) {
    if ((keysym.mod & KMOD_ALT) != 0) {
        return 0;
    }
    int key = letterPlaceKeyOf(keysym.scancode);
    if (key == 0) {
        key = bindableKeyNamed(SDL_GetKeyName(keysym.sym)).value_or(0);
    }
    return key != 0 && extraKeysRead[static_cast<size_t>(key)] ? key : 0;
}

void takeKeyDown(const SDL_Keysym& keysym) {
    SDL_Scancode code = keysym.scancode;
    const uint8_t letter = takeLayoutLetter(keysym);
    if (tracked(code) && keyOfScancode[code] != 0) {
        queueKey(MessageKind::KeyDown, keyOfScancode[code], letter); // auto-repeat
        return;
    }
    int key = virtualKeyOf(keysym);
    if (key == 0 && letter != 0) {
        key = letterPlaceKeyOf(code); // a letter of the layout on a punctuation key
    }
    if (key == 0) {
        key = extraKeyOf(keysym);
    }
    if (key == 0) {
        return;
    }
    if (tracked(code)) {
        keyOfScancode[code] = static_cast<uint8_t>(key);
        holdKey(static_cast<uint8_t>(key), letter);
    } else {
        queueKey(MessageKind::KeyDown, static_cast<uint8_t>(key), letter);
    }
}

void takeKeyUp(const SDL_Keysym& keysym) {
    SDL_Scancode code = keysym.scancode;
    if (tracked(code)) {
        uint8_t key = keyOfScancode[code];
        keyOfScancode[code] = 0;
        if (key != 0) {
            letGoOfKey(key);
        }
        return;
    }
    int key = virtualKeyOf(keysym);
    if (key != 0 && keyHolders[key] == 0) {
        queueKey(MessageKind::KeyUp, static_cast<uint8_t>(key));
    }
}

void queuePadChange(uint8_t key, PadKeyChange change) {
    switch (change) {
    case PadKeyChange::Press:
        holdKey(key);
        break;
    case PadKeyChange::Again:
        queueKey(MessageKind::KeyDown, key);
        break;
    case PadKeyChange::Release:
        letGoOfKey(key);
        break;
    }
}

// Each key a pad sends comes with its pad twin, which the game takes beside the key its move was
// given, so the pad plays whatever keys the keyboard plays with.
void queuePadChanges() {
    for (const PadKeyEvent& change : padChanges) {
        queuePadChange(change.key, change.change);
        if (const uint8_t twin = padTwinOf(change.key); twin != 0) {
            queuePadChange(twin, change.change);
        }
    }
    padChanges.clear();
}

// Without the focus no key arrives: every key held down, the keyboard's and the pads', lets go.
void letGoOfEveryKey() {
    for (uint8_t& key : keyOfScancode) {
        if (key != 0) {
            letGoOfKey(key);
            key = 0;
        }
    }
    releaseGamepadKeys(padChanges);
    queuePadChanges();
}

// Events of a window that is no longer open (one closed by the full-screen toggle) say nothing
// about the one that is.
bool aboutOpenWindow(const SDL_WindowEvent& event) {
    SDL_Window* window = currentSdlWindow();
    return window != nullptr && SDL_GetWindowID(window) == event.windowID;
}

void takeWindowEvent(const SDL_WindowEvent& event) {
    if (!aboutOpenWindow(event)) {
        return;
    }
    switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
        setWindowMinimised(true);
        paintAfterMinimise = true;
        inputMessages.push_back({MessageKind::Activate, 0, true});
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        setWindowMinimised(false);
        inputMessages.push_back({MessageKind::Activate, 0, false});
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Still active: a window that merely lost the focus keeps running.
        letGoOfEveryKey();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        inputMessages.push_back({MessageKind::Close, 0, false});
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        presentWholeFrameNext();
        break;
    default:
        break; // hidden, moved, resized...: nothing the game sees
    }
}

// One SDL event as the messages it makes, queued in inputMessages.
void takeEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        inputMessages.push_back({MessageKind::Close, 0, false});
        break;
    case SDL_WINDOWEVENT:
        takeWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
        takeKeyDown(event.key.keysym);
        break;
    case SDL_KEYUP:
        takeKeyUp(event.key.keysym);
        break;
    default:
        if (takePointerEvent(event, inputMessages)) {
            break;
        }
        if (takeGamepadEvent(event, processClockMs(), padChanges)) {
            queuePadChanges();
        }
        break;
    }
}

bool takeFront(std::deque<Message>& queue, Message& out) {
    if (queue.empty()) {
        return false;
    }
    out = queue.front();
    queue.pop_front();
    return true;
}

} // namespace

bool pollMessage(Message& out) {
    if (takeCloseRequest()) {
        out = {MessageKind::Close, 0, false};
        return true;
    }
    if (takeFront(windowMessages, out) || takeFront(testMessages, out) ||
        takeFront(inputMessages, out)) {
        return true;
    }
    // Sound that went away comes back without the game waiting for it.
    tendMixerOutput();
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        if (firstPaintTaken) {
            startGamepads();
        }
        endIfTheWaylandConnectionFailed();
        SDL_Event event;
        while (inputMessages.empty() && SDL_PollEvent(&event) != 0) {
            takeEvent(event);
        }
        if (takeFront(inputMessages, out)) {
            return true;
        }
        uint8_t key = 0;
        if (dueGamepadRepeat(processClockMs(), key)) {
            out = {MessageKind::KeyDown, key, false};
            if (const uint8_t twin = padTwinOf(key); twin != 0) {
                queueKey(MessageKind::KeyDown, twin);
            }
            return true;
        }
    }
    if (currentSdlWindow() != nullptr &&
        (paintAfterMinimise || (!windowMinimised() && processClockUs() >= nextFrameDueUs()))) {
        paintAfterMinimise = false;
        firstPaintTaken = true;
        out = {MessageKind::Paint, 0, false};
        return true;
    }
    return false;
}

void waitForNextUpdate(bool everyMillisecond) {
    if (!windowMessages.empty() || !testMessages.empty() || !inputMessages.empty() ||
        closeRequested) {
        return;
    }
    const int64_t nowUs = processClockUs();
    const bool framesDue = currentSdlWindow() != nullptr && !windowMinimised();
    int64_t wakeUs = framesDue ? nextFrameDueUs() : nowUs + kLongestIdleWaitUs;
    if (everyMillisecond || gamepadRepeating()) {
        wakeUs = std::min(wakeUs,
                          (nowUs / kMicrosecondsPerMillisecond + 1) * kMicrosecondsPerMillisecond);
    }
    // The whole milliseconds of the wait end early for an event; the rest is slept on time.
    const int64_t wholeMs = (wakeUs - nowUs) / kMicrosecondsPerMillisecond;
    if (wholeMs > 0 && !fakeClockSet() && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        endIfTheWaylandConnectionFailed();
        if (SDL_WaitEventTimeout(nullptr, static_cast<int>(wholeMs)) != 0) {
            return;
        }
    }
    sleepUntilProcessClockUs(wakeUs);
}

void waitForMessage(int timeoutMs) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && testMessages.empty() && inputMessages.empty() &&
        !closeRequested) {
        endIfTheWaylandConnectionFailed();
        SDL_WaitEventTimeout(nullptr, timeoutMs);
    }
}

void queueWindowMessage(const Message& message) {
    windowMessages.push_back(message);
}

void requestCloseMessage() {
    closeRequested = true;
}

bool takeCloseRequest() {
    return closeRequested.exchange(false);
}

bool closeRequestPending() {
    return closeRequested;
}

void postMessageForTests(const Message& message) {
    testMessages.push_back(message);
}

void resetMessagesForTests() {
    testMessages.clear();
    windowMessages.clear();
    inputMessages.clear();
    keyHolders.fill(0);
    keyOfScancode.fill(0);
    forgetGamepadKeysForTests();
    extraKeysRead.reset();
    paintAfterMinimise = false;
    closeRequested = false;
}

void simulateMinimiseForTests(bool minimised) {
    setWindowMinimised(minimised);
    paintAfterMinimise = minimised;
    testMessages.push_back({MessageKind::Activate, 0, minimised});
}
