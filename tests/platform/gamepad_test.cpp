// Game controllers through SDL's virtual joystick driver: which keys their buttons and left stick
// reach the tables as, the stick's dead zone, held directions repeating, pulling a pad out, two
// pads and a keyboard on one key, and a whole game played with a pad alone.
#include "game/game_record.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "shell/main_loop.h"
#include "shell/window_procedure.h"
#include "state/app_state.h"
#include "state/key_tables.h"
#include "tests/platform/sdl_boundary.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>

namespace {

constexpr int kNone = -1;
// Codes of the key tables, written out as the numbers the game's platform uses.
constexpr int kReturn = 13, kEscape = 27, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
constexpr int kF1 = 112;

// The pad codes the pads send beside the arrows and Escape, written out as numbers.
int padTwin(int key) {
    switch (key) {
    case kUp:
        return 0xCB;
    case kDown:
        return 0xCC;
    case kLeft:
        return 0xCD;
    case kRight:
        return 0xCE;
    case kEscape:
        return 0xCF;
    default:
        return kNone;
    }
}

// The key messages taken, as "+code" for a key-down and "-code" for a key-up. A key's pad twin
// that comes right behind it, the same way, is shown with it as "+code&": a pad's key always is.
std::string keysOf(const std::vector<Message>& messages) {
    std::string keys;
    const Message* last = nullptr;
    for (const Message& m : messages) {
        if (m.kind != MessageKind::KeyDown && m.kind != MessageKind::KeyUp) {
            continue;
        }
        if (last != nullptr && last->kind == m.kind && padTwin(last->key) == m.key) {
            keys += '&';
            last = nullptr;
            continue;
        }
        if (!keys.empty()) {
            keys += ' ';
        }
        keys += m.kind == MessageKind::KeyDown ? '+' : '-';
        keys += std::to_string(m.key);
        last = &m;
    }
    return keys;
}

// The entries of both tables that are set, for readable failures.
std::string setEntries() {
    std::string set;
    for (int i = 0; i < kKeyTableSize; ++i) {
        if (keyStateTable[i] != 0) {
            set += " K:" + std::to_string(i);
        }
        if (heldKeyTable[i] != 0) {
            set += " H:" + std::to_string(i);
        }
    }
    return set;
}

// What keysOf shows for one key-down ('+') or key-up ('-') of a pad's key, or nothing for kNone.
std::string transition(char sign, int key) {
    std::string keys;
    if (key != kNone) {
        keys += sign;
        keys += std::to_string(key);
        if (padTwin(key) != kNone) {
            keys += '&';
        }
    }
    return keys;
}

// What setEntries shows when a pad's key alone (with its twin) is set in both tables.
std::string held(int key) {
    std::string set = key == kNone ? "" : " K:" + std::to_string(key) + " H:" + std::to_string(key);
    if (padTwin(key) != kNone) {
        set += " K:" + std::to_string(padTwin(key)) + " H:" + std::to_string(padTwin(key));
    }
    return set;
}

// An open window whose first frame has been taken, and controller events allowed without the
// keyboard focus (SDL's offscreen windows never get it).
class SdlPads : public SdlBoundaryTest {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SdlBoundaryTest::SetUp();
        setFakeClock(10000);
    }
    void TearDown() override {
        SdlBoundaryTest::TearDown();
        clearFakeClock();
    }
    // The first poll after the first frame starts the controllers.
    void startPads() {
        deliverWaitingMessages();
        ASSERT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    }
    std::string deliver() { return keysOf(deliverWaitingMessages()); }
};

// Pads that are plugged in and announced before each test.
class SdlPlayingPads : public SdlPads {
  protected:
    void SetUp() override {
        SdlPads::SetUp();
        startPads();
    }
};

struct ButtonCase {
    const char* name;
    SDL_GameControllerButton button;
    int expected;
};

void PrintTo(const ButtonCase& c, std::ostream* out) {
    *out << c.name;
}

const ButtonCase kButtonCases[] = {
    {"DpadUp", SDL_CONTROLLER_BUTTON_DPAD_UP, kUp},
    {"DpadDown", SDL_CONTROLLER_BUTTON_DPAD_DOWN, kDown},
    {"DpadLeft", SDL_CONTROLLER_BUTTON_DPAD_LEFT, kLeft},
    {"DpadRight", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kRight},
    {"A", SDL_CONTROLLER_BUTTON_A, kReturn},
    {"B", SDL_CONTROLLER_BUTTON_B, kEscape},
    {"Start", SDL_CONTROLLER_BUTTON_START, kEscape},
    {"Back", SDL_CONTROLLER_BUTTON_BACK, kF1},
    {"X", SDL_CONTROLLER_BUTTON_X, kNone},
    {"Y", SDL_CONTROLLER_BUTTON_Y, kNone},
    {"Guide", SDL_CONTROLLER_BUTTON_GUIDE, kNone},
    {"LeftShoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kNone},
    {"RightShoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kNone},
    {"LeftStickClick", SDL_CONTROLLER_BUTTON_LEFTSTICK, kNone},
};

class SdlPadButtons : public SdlPlayingPads, public ::testing::WithParamInterface<ButtonCase> {};

} // namespace

// Pressing a button sets exactly its key's entry in both tables, or none; releasing clears it.
TEST_P(SdlPadButtons, ReachTheTablesAsTheirKey) {
    const ButtonCase& c = GetParam();
    VirtualPad pad;
    ASSERT_TRUE(pad.ok());
    EXPECT_EQ(deliver(), "") << "plugging in presses nothing";
    pad.press(c.button);
    EXPECT_EQ(deliver(), transition('+', c.expected));
    EXPECT_EQ(setEntries(), held(c.expected));
    pad.release(c.button);
    EXPECT_EQ(deliver(), transition('-', c.expected));
    EXPECT_EQ(setEntries(), "");
}

INSTANTIATE_TEST_SUITE_P(EachButton, SdlPadButtons, ::testing::ValuesIn(kButtonCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The left stick is the arrows: pressed past about half-way, let go only once back within a
// smaller deflection, so a stick resting or wobbling near either threshold sends nothing more.
TEST_F(SdlPlayingPads, TheLeftStickPressesArrowsWithADeadZoneAndHysteresis) {
    struct Step {
        SDL_GameControllerAxis axis;
        Sint16 value;
        const char* keys;
    };
    const Step steps[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 3000, ""}, // resting noise
        {SDL_CONTROLLER_AXIS_LEFTX, -3000, ""},
        {SDL_CONTROLLER_AXIS_LEFTX, 15999, ""},
        {SDL_CONTROLLER_AXIS_LEFTX, 16000, "+39&"},
        {SDL_CONTROLLER_AXIS_LEFTX, 12000, ""}, // wobbling back: still held
        {SDL_CONTROLLER_AXIS_LEFTX, 17000, ""},
        {SDL_CONTROLLER_AXIS_LEFTX, 10000, ""},
        {SDL_CONTROLLER_AXIS_LEFTX, 9999, "-39&"},
        {SDL_CONTROLLER_AXIS_LEFTX, 15000, ""}, // wobbling out again: not yet pressed
        {SDL_CONTROLLER_AXIS_LEFTX, -16000, "+37&"},
        {SDL_CONTROLLER_AXIS_LEFTX, -10000, ""},
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, "-37& +39&"}, // flicked across
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, "-39& +37&"},
        {SDL_CONTROLLER_AXIS_LEFTX, 0, "-37&"},
        {SDL_CONTROLLER_AXIS_LEFTY, -20000, "+38&"}, // SDL's y grows downwards
        {SDL_CONTROLLER_AXIS_LEFTY, 20000, "-38& +40&"},
        {SDL_CONTROLLER_AXIS_LEFTX, -20000, "+37&"}, // a diagonal holds both
        {SDL_CONTROLLER_AXIS_LEFTY, 0, "-40&"},
        {SDL_CONTROLLER_AXIS_LEFTX, 0, "-37&"},
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, ""}, // the right stick and triggers are not read
        {SDL_CONTROLLER_AXIS_RIGHTY, -32768, ""},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, ""},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, ""},
    };
    VirtualPad pad;
    ASSERT_TRUE(pad.ok());
    deliver();
    for (const Step& step : steps) {
        pad.tilt(step.axis, step.value);
        EXPECT_EQ(deliver(), step.keys) << "axis " << step.axis << " at " << step.value;
    }
    EXPECT_EQ(setEntries(), "");
}

// A held direction repeats like a held keyboard key, after 500 ms and then every 40 ms, each
// repeat pressing the key again for the menu; buttons never repeat.
TEST_F(SdlPlayingPads, HeldDirectionsRepeatButtonsDoNot) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok());
    deliver();
    pad.press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(deliver(), "+37&");
    pad.press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(deliver(), "+13");
    keyStateTable[kLeft] = 0; // the menu took the press
    advanceFakeClock(499);
    EXPECT_EQ(deliver(), "");
    advanceFakeClock(1);
    EXPECT_EQ(deliver(), "+37&");
    EXPECT_EQ(keyStateTable[kLeft], 1);
    advanceFakeClock(39);
    EXPECT_EQ(deliver(), "");
    advanceFakeClock(1);
    EXPECT_EQ(deliver(), "+37&");
    // A late frame gets one repeat, not a burst.
    advanceFakeClock(400);
    EXPECT_EQ(deliver(), "+37&");
    EXPECT_EQ(deliver(), "");

    pad.release(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(deliver(), "-37&");
    advanceFakeClock(2000);
    EXPECT_EQ(deliver(), "") << "neither the released direction nor the held A repeats";
    pad.release(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(deliver(), "-13");

    // The stick repeats too.
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    EXPECT_EQ(deliver(), "+40&");
    advanceFakeClock(500);
    EXPECT_EQ(deliver(), "+40&");
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_EQ(deliver(), "-40&");
    advanceFakeClock(500);
    EXPECT_EQ(deliver(), "");
}

// A pad pulled out while held lets go of everything it held: nothing stays stuck or repeats.
TEST_F(SdlPlayingPads, APadPulledOutLetsGoOfItsKeys) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok());
    deliver();
    pad.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    pad.press(SDL_CONTROLLER_BUTTON_B);
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    deliver();
    ASSERT_EQ(setEntries(), " K:27 H:27 K:37 H:37 K:40 H:40 K:204 H:204 K:205 H:205 K:207 H:207");
    pad.unplug();
    std::string keys = deliver();
    EXPECT_EQ(std::set<std::string>({"-27&", "-37&", "-40&"}),
              std::set<std::string>({keys.substr(0, 4), keys.substr(5, 4), keys.substr(10, 4)}))
        << keys;
    EXPECT_EQ(setEntries(), "");
    advanceFakeClock(1000);
    EXPECT_EQ(deliver(), "");
}

// The same when the removal comes without SDL's own releases first (as when its driver lost
// the device before it could say so).
TEST_F(SdlPlayingPads, APadRemovedWithoutReleasesLetsGoOfItsKeys) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok());
    deliver();
    pad.press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(deliver(), "+38&");
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = pad.instance();
    ASSERT_EQ(SDL_PushEvent(&removed), 1);
    EXPECT_EQ(deliver(), "-38&");
    advanceFakeClock(1000);
    EXPECT_EQ(deliver(), "");
    pad.release(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(deliver(), "");
}

// Two pads on one key: the second's press is one more press, its release lets go of nothing
// while the first still holds the key; so too a keyboard key and a pad.
TEST_F(SdlPlayingPads, TwoPadsOrAPadAndAKeyboardShareAKey) {
    VirtualPad first;
    VirtualPad second;
    ASSERT_TRUE(first.ok() && second.ok());
    deliver();
    first.press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(deliver(), "+37&");
    second.press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(deliver(), "+37&");
    second.release(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(deliver(), "");
    EXPECT_EQ(setEntries(), held(kLeft));
    second.tilt(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    EXPECT_EQ(deliver(), "+37&");
    second.unplug();
    EXPECT_EQ(deliver(), "") << "the first pad still holds Left";
    first.release(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(deliver(), "-37&");

    pushKey(SDL_KEYDOWN, SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE);
    EXPECT_EQ(deliver(), "+40");
    first.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(deliver(), "+40&");
    first.release(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    // The pad's twin is the pad's alone: it goes, and the keyboard's Down stays.
    EXPECT_EQ(deliver(), "-204");
    EXPECT_EQ(setEntries(), " K:40 H:40") << "the keyboard still holds Down";
    pushKey(SDL_KEYUP, SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE);
    EXPECT_EQ(deliver(), "-40");
}

// Losing the focus lets go of what the pads hold, as of the keyboard's keys; the window stays
// active, and the pad presses again once it is pressed again.
TEST_F(SdlPlayingPads, LosingTheFocusLetsGoOfThePads) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok());
    deliver();
    pad.press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(deliver(), "+39&");
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, windowId_);
    EXPECT_EQ(deliver(), "-39&");
    EXPECT_EQ(windowActive, 1);
    advanceFakeClock(1000);
    EXPECT_EQ(deliver(), "") << "no repeat without the focus";
    pad.release(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(deliver(), "");
    pad.press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(deliver(), "+39&");
}

namespace {

// A window just opened, none of its messages taken yet.
class SdlPadsAtStart : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        resetMessagesForTests();
        ASSERT_EQ(openWindow("Brikavela boundary test", 640, 480, false), OpenFailure::Ok);
    }
    void TearDown() override {
        deliverWaitingMessages();
        closeWindow();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        resetMessagesForTests();
    }
};

} // namespace

// Controllers start after the first frame, so they never delay it; a pad that was plugged in
// before is announced then and works like a hot-plugged one.
TEST_F(SdlPadsAtStart, ControllersStartAfterTheFirstFrameAndFindPadsAlreadyIn) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        GTEST_SKIP() << "an earlier test in this process started the controllers";
    }
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    VirtualPad pad;
    ASSERT_TRUE(pad.ok());
    Message message;
    do {
        ASSERT_TRUE(pollMessage(message));
        EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "started before the first frame";
        windowProcedure(message.kind == MessageKind::Paint ? Message{MessageKind::Close} : message);
    } while (message.kind != MessageKind::Paint);
    EXPECT_EQ(keysOf(deliverWaitingMessages()), "");
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    pad.press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(keysOf(deliverWaitingMessages()), "+13");
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

namespace {

class PadInAGame : public SdlWholeProgramTest {
  protected:
    PadInAGame() : SdlWholeProgramTest("brik_pad_game") {}
    void SetUp() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SdlWholeProgramTest::SetUp();
    }
};

} // namespace

// With a pad alone: A twice starts a classic game, the stick moves the piece, Back switches
// the display mode, B pauses to the menu.
TEST_F(PadInAGame, APadAlonePlays) {
    std::unique_ptr<VirtualPad> pad;
    std::map<std::string, int> seen;
    EventScript script;
    script.at(2, [&] { pad = std::make_unique<VirtualPad>(); });
    script.at(3, [&] { pad->press(SDL_CONTROLLER_BUTTON_A); });
    script.at(4, [&] { pad->release(SDL_CONTROLLER_BUTTON_A); });
    script.at(5, [&] { pad->press(SDL_CONTROLLER_BUTTON_A); });
    script.at(6, [&] { pad->release(SDL_CONTROLLER_BUTTON_A); });
    script.at(8, [&] {
        seen["game"] = appState;
        seen["column"] = gameRecord->current.column;
        pad->tilt(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    });
    script.at(9, [&] { pad->tilt(SDL_CONTROLLER_AXIS_LEFTX, 0); });
    script.at(10, [&] {
        seen["left"] = gameRecord->current.column;
        seen["fullScreen"] = fullScreen;
        pad->press(SDL_CONTROLLER_BUTTON_BACK);
    });
    script.at(11, [&] { pad->release(SDL_CONTROLLER_BUTTON_BACK); });
    script.at(12, [&] {
        seen["toggled"] = fullScreen;
        seen["stillGame"] = appState;
        pad->press(SDL_CONTROLLER_BUTTON_B);
    });
    script.at(13, [&] { pad->release(SDL_CONTROLLER_BUTTON_B); });
    LoopHooks hooks;
    hooks.frameLimit = 15;
    hooks.beforeMessage = [&](int frames) { script.runBefore(frames); };
    ASSERT_EQ(runBrikavela(hooks), 0);
    ASSERT_TRUE(pad && pad->ok());
    EXPECT_EQ(seen["game"], kAppGame);
    EXPECT_EQ(seen["left"], seen["column"] - 1);
    EXPECT_EQ(seen["fullScreen"], 1);
    EXPECT_EQ(seen["toggled"], 0);
    EXPECT_EQ(seen["stillGame"], kAppGame);
    EXPECT_EQ(appState, kAppMenu);
    EXPECT_EQ(gameResumable, 1);
    pad.reset();
}

// Controller events that name no open pad, no button or no axis the game knows (pushed or
// garbled) change nothing and open nothing.
TEST_F(SdlPlayingPads, EventsOfUnknownPadsButtonsOrAxesChangeNothing) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok());
    deliver();
    auto push = [](Uint32 type, SDL_JoystickID which, Uint8 control, Sint16 value) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_CONTROLLERAXISMOTION) {
            event.caxis.which = which;
            event.caxis.axis = control;
            event.caxis.value = value;
        } else if (type == SDL_CONTROLLERDEVICEADDED || type == SDL_CONTROLLERDEVICEREMOVED) {
            event.cdevice.which = which;
        } else {
            event.cbutton.which = which;
            event.cbutton.button = control;
            event.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    };
    const SDL_JoystickID stranger = pad.instance() + 1000;
    push(SDL_CONTROLLERBUTTONDOWN, stranger, SDL_CONTROLLER_BUTTON_A, 0);
    push(SDL_CONTROLLERAXISMOTION, stranger, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    push(SDL_CONTROLLERBUTTONDOWN, pad.instance(), 200, 0);
    push(SDL_CONTROLLERBUTTONDOWN, pad.instance(), SDL_CONTROLLER_BUTTON_MAX, 0);
    push(SDL_CONTROLLERAXISMOTION, pad.instance(), 99, 32767);
    push(SDL_CONTROLLERDEVICEADDED, 12345, 0, 0);
    push(SDL_CONTROLLERDEVICEADDED, -7, 0, 0);
    push(SDL_CONTROLLERDEVICEREMOVED, stranger, 0, 0);
    EXPECT_EQ(deliver(), "");
    EXPECT_EQ(setEntries(), "");
    // The real pad still works.
    pad.press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(deliver(), "+27&");
}
