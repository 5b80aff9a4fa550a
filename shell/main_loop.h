// Start-up, the main loop with its update and frame steps, the full-screen toggle and shutdown.
#pragma once

#include "game/replay_tape.h"
#include "platform/messages.h"
#include "settings/settings.h"

#include <cstdint>
#include <functional>
#include <optional>

// What a test or a replay may do to a run of the real loop.
struct LoopHooks {
    // Called before each message is taken, with the number of frames drawn so far; may post
    // messages or move the fake clock.
    std::function<void(int framesDrawn)> beforeMessage;
    // Called after each frame step with the number of frames drawn so far (starting at 1).
    std::function<void(int framesDrawn)> afterFrame;
    // When positive, the loop ends through the normal shutdown after this many frames.
    int frameLimit = 0;

    // Replay: when set, messages come from here instead of the platform (false = none waiting).
    std::function<bool(Message&)> takeMessage;
    // Replay: when set, the update step's clock readings come from here.
    std::function<int32_t()> readClock;
    // Replay: when set, seeds the random generator instead of the system time.
    std::optional<uint32_t> seed;

    // Recording: told the seed, every message taken, every clock reading of an update step, and
    // every update step the idle branch runs, in the order they happen. A key-up whose key-down
    // the step that reads the key has not yet seen runs that step first (an update step, or a
    // frame step where the key is read while drawn); it reads the clock like any other, and a
    // replay runs it again from the messages.
    std::function<void(uint32_t)> onSeed;
    std::function<void(const Message&)> onMessage;
    std::function<void(int32_t)> onClock;
    std::function<void()> onIdleUpdate;
    // Called once when the loop has ended, by a close message, the menu's exit or the frame
    // limit, before the shutdown releases the game and saves the tables.
    std::function<void()> onRunEnd;
};

// How the display opens at start-up: full-screen (asking for a window when that is not
// possible), or straight in a window.
enum class DisplayStart { FullScreen, Windowed };

// The whole program: start-up, the main loop and shutdown. Returns the exit status: 0 after a
// normal end, 1 when the window could not be opened at start-up (nothing is written then). A
// display lost after start-up ends the process from inside once the tables are saved (status 0,
// or 1 when they could not be). With onlyReplay, the program shows that replay alone and ends
// with it (or on Escape); the results file is neither read nor written. The player's settings
// come from settings, which keeps every option the player changes (and the window as it was left);
// without one the run has the game's own defaults and writes no settings.
int runBrikavela(const LoopHooks& hooks = {}, DisplayStart start = DisplayStart::FullScreen,
                 const ReplayTape* onlyReplay = nullptr, SettingsFile* settings = nullptr);

// One update step: takes frameClock and runs the update of the current screen.
void updateStep();

// One update step at a given clock reading, for a step the loop makes up after being held up.
void updateStepAt(int32_t clock);

// One frame step: update, draw and present, then the full-screen toggle when F1 was pressed.
void frameStep();

// Number of frame steps run since start-up.
int framesDrawn();
