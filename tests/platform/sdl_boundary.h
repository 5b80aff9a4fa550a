// Real SDL events for tests of the boundary: keys, window changes and virtual game controllers
// pushed into SDL's queue, and an open window whose messages go through the window procedure.
#pragma once

#include "platform/messages.h"
#include "tests/support/whole_program_test.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

// Pushes a key event as SDL's keyboard would deliver it.
void pushKey(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod, bool repeat = false);
// Pushes the text-input event SDL sends for what a key types (UTF-8), as it does right behind
// the key's key-down.
void pushText(const char* utf8);
// Pushes a window event for the window with the given id.
void pushWindowEvent(Uint8 event, Uint32 windowId);
// Pushes SDL_QUIT.
void pushQuit();
// The id of the window whose OpenGL context is current (the game's display window).
Uint32 displayWindowId();

// Every message the platform has waiting, up to the next Paint, each handed to the real window
// procedure (paints are not: they would run the whole frame step).
std::vector<Message> deliverWaitingMessages();

// Opens a 640 x 480 window with no test messages queued, hands its opening messages to the
// window procedure and starts from empty key tables; closes the window afterwards.
class SdlBoundaryTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    Uint32 windowId_ = 0;
};

// Whole runs of the program fed real SDL events, on a fake clock; SDL's queue is emptied after.
class SdlWholeProgramTest : public WholeProgramTest {
  protected:
    explicit SdlWholeProgramTest(std::string prefix) : WholeProgramTest(std::move(prefix)) {}
    void SetUp() override;
    void TearDown() override;
};

// What to do before given frames of a whole run (push events, note state), once per frame; the
// fake clock moves 20 ms a frame.
struct EventScript {
    std::map<int, std::vector<std::function<void()>>> steps;
    int posted = -1;

    // Adds a step to run before the frame with this number is drawn.
    void at(int frame, std::function<void()> step) { steps[frame].push_back(std::move(step)); }
    // A key pressed before one frame and released before the next.
    void tap(int frame, SDL_Keycode sym, SDL_Scancode code, Uint16 mod = KMOD_NONE);
    // The LoopHooks::beforeMessage part: runs the steps of the frame about to be drawn.
    void runBefore(int framesDrawn);
};

// A game controller plugged in through SDL's virtual joystick driver, worked as a player would.
// Unplugged when destroyed.
class VirtualPad {
  public:
    VirtualPad();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // True when SDL attached and opened the pad.
    bool ok() const { return joystick_ != nullptr; }
    void press(SDL_GameControllerButton button);
    void release(SDL_GameControllerButton button);
    void tilt(SDL_GameControllerAxis axis, Sint16 value);
    // SDL's instance id of the pad, as its controller events carry it.
    SDL_JoystickID instance() const { return id_; }
    // Pulls the pad out (idempotent).
    void unplug();

  private:
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
};
