#include "platform/sdl/gamepad.h"

#include "platform/sdl/sdl_check.h"
#include "platform/virtual_keys.h"

#include <algorithm>
#include <array>

namespace {

// The controls of a pad that stand for keys; each is one bit of Pad::held.
enum Control : uint8_t {
    kDpadUp,
    kDpadDown,
    kDpadLeft,
    kDpadRight,
    kStickUp,
    kStickDown,
    kStickLeft,
    kStickRight,
    kButtonA,
    kButtonB,
    kButtonStart,
    kButtonBack,
    kControlCount,
};

// The key each control stands for.
constexpr std::array<uint8_t, kControlCount> kControlKey = {
    kVkUp,   kVkDown,  kVkLeft,   kVkRight,  kVkUp,     kVkDown,
    kVkLeft, kVkRight, kVkReturn, kVkEscape, kVkEscape, kVkF1,
};

// The directions that repeat while held, in the order their repeats are looked at.
constexpr std::array<uint8_t, 4> kRepeatingKeys = {kVkUp, kVkDown, kVkLeft, kVkRight};

// One open pad and the controls it holds down.
struct Pad {
    SDL_JoystickID id;
    SDL_GameController* controller;
    uint16_t held;
};

// A held direction's next repeat.
struct Repeat {
    bool running;
    int32_t due;
};

bool started = false;
// Plain records: nothing here calls SDL when the process exits.
std::vector<Pad> pads;
std::array<Repeat, kRepeatingKeys.size()> repeats{};

Pad* findPad(SDL_JoystickID id) {
    for (Pad& pad : pads) {
        if (pad.id == id) {
            return &pad;
        }
    }
    return nullptr;
}

bool padsHold(uint8_t key) {
    for (const Pad& pad : pads) {
        for (int control = 0; control < kControlCount; ++control) {
            if ((pad.held & (1u << control)) != 0 && kControlKey[control] == key) {
                return true;
            }
        }
    }
    return false;
}

Repeat* repeatOf(uint8_t key) {
    for (size_t i = 0; i < kRepeatingKeys.size(); ++i) {
        if (kRepeatingKeys[i] == key) {
            return &repeats[i];
        }
    }
    return nullptr;
}

// Time differences taken modulo 2^32, so the comparison holds across the clock's wrap.
bool reached(int32_t now, int32_t due) {
    return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(due)) >= 0;
}

void setControl(Pad& pad, int control, bool down, int32_t now, std::vector<PadKeyEvent>& out) {
    uint16_t bit = static_cast<uint16_t>(1u << control);
    if (((pad.held & bit) != 0) == down) {
        return;
    }
    uint8_t key = kControlKey[control];
    bool heldBefore = padsHold(key);
    pad.held = static_cast<uint16_t>(down ? pad.held | bit : pad.held & ~bit);
    Repeat* repeat = repeatOf(key);
    if (down) {
        out.push_back({key, heldBefore ? PadKeyChange::Again : PadKeyChange::Press});
        // Like a keyboard, the newest press restarts the wait before repeating.
        if (repeat != nullptr) {
            *repeat = {true, static_cast<int32_t>(static_cast<uint32_t>(now) + kPadRepeatDelayMs)};
        }
    } else if (!padsHold(key)) {
        out.push_back({key, PadKeyChange::Release});
        if (repeat != nullptr) {
            repeat->running = false;
        }
    }
}

void releaseAll(Pad& pad, std::vector<PadKeyEvent>& out) {
    for (int control = 0; control < kControlCount; ++control) {
        setControl(pad, control, false, 0, out);
    }
}

// The control a button stands for, or kControlCount for buttons the game leaves alone.
int controlOfButton(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return kDpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return kDpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return kDpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return kDpadRight;
    case SDL_CONTROLLER_BUTTON_A:
        return kButtonA;
    case SDL_CONTROLLER_BUTTON_B:
        return kButtonB;
    case SDL_CONTROLLER_BUTTON_START:
        return kButtonStart;
    case SDL_CONTROLLER_BUTTON_BACK:
        return kButtonBack;
    default:
        return kControlCount;
    }
}

// Where a stick axis points once it is at value, given where it pointed: -1, 0 or +1.
int stickDirection(int pointed, int value) {
    if (value <= -kStickPressAt) {
        return -1;
    }
    if (value >= kStickPressAt) {
        return 1;
    }
    if (pointed < 0 && value <= -kStickReleaseAt) {
        return -1;
    }
    if (pointed > 0 && value >= kStickReleaseAt) {
        return 1;
    }
    return 0;
}

// The left stick's axis moved: its two directions follow with hysteresis. SDL's y grows
// downwards.
void moveStick(Pad& pad, Uint8 axis, int value, int32_t now, std::vector<PadKeyEvent>& out) {
    int negative = 0;
    int positive = 0;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        negative = kStickLeft;
        positive = kStickRight;
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        negative = kStickUp;
        positive = kStickDown;
    } else {
        return;
    }
    int pointed = (pad.held & (1u << negative)) != 0   ? -1
                  : (pad.held & (1u << positive)) != 0 ? 1
                                                       : 0;
    int pointing = stickDirection(pointed, value);
    if (pointing == pointed) {
        return;
    }
    // A flick from one side to the other lets go of the first direction before pressing the
    // second.
    if (pointed != 0) {
        setControl(pad, pointed < 0 ? negative : positive, false, now, out);
    }
    if (pointing != 0) {
        setControl(pad, pointing < 0 ? negative : positive, true, now, out);
    }
}

void plugIn(int deviceIndex) {
    // A pad pulled out again before its arrival was taken is simply gone.
    if (deviceIndex < 0 || deviceIndex >= SDL_NumJoysticks() ||
        findPad(SDL_JoystickGetDeviceInstanceID(deviceIndex)) != nullptr) {
        return;
    }
    SDL_GameController* controller =
        sdlCheck(SDL_GameControllerOpen(deviceIndex), "SDL_GameControllerOpen");
    if (controller == nullptr) {
        return;
    }
    pads.push_back(
        {SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)), controller, 0});
}

void unplug(SDL_JoystickID id, std::vector<PadKeyEvent>& out) {
    Pad* pad = findPad(id);
    if (pad == nullptr) {
        return;
    }
    // A pad pulled out while held lets go of everything it held: no key stays stuck.
    releaseAll(*pad, out);
    SDL_GameControllerClose(pad->controller);
    pads.erase(pads.begin() + (pad - pads.data()));
}

} // namespace

void startGamepads() {
    if (started) {
        return;
    }
    started = true;
    sdlOk(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), "SDL_InitSubSystem(game controller)");
}

bool takeGamepadEvent(const SDL_Event& event, int32_t now, std::vector<PadKeyEvent>& out) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        plugIn(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        unplug(event.cdevice.which, out);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        Pad* pad = findPad(event.cbutton.which);
        int control = controlOfButton(event.cbutton.button);
        if (pad != nullptr && control != kControlCount) {
            setControl(*pad, control, event.type == SDL_CONTROLLERBUTTONDOWN, now, out);
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (Pad* pad = findPad(event.caxis.which); pad != nullptr) {
            moveStick(*pad, event.caxis.axis, event.caxis.value, now, out);
        }
        return true;
    default:
        return false;
    }
}

void releaseGamepadKeys(std::vector<PadKeyEvent>& out) {
    for (Pad& pad : pads) {
        releaseAll(pad, out);
    }
}

bool dueGamepadRepeat(int32_t now, uint8_t& key) {
    for (size_t i = 0; i < kRepeatingKeys.size(); ++i) {
        Repeat& repeat = repeats[i];
        if (repeat.running && reached(now, repeat.due)) {
            repeat.due = static_cast<int32_t>(static_cast<uint32_t>(now) + kPadRepeatIntervalMs);
            key = kRepeatingKeys[i];
            return true;
        }
    }
    return false;
}

bool gamepadRepeating() {
    return std::any_of(repeats.begin(), repeats.end(),
                       [](const Repeat& repeat) { return repeat.running; });
}

void forgetGamepadKeysForTests() {
    for (Pad& pad : pads) {
        pad.held = 0;
    }
    repeats = {};
}
