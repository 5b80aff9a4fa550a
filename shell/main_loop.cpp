#include "shell/main_loop.h"

#include "game/game_record.h"
#include "game/movement.h"
#include "game/replay_playback.h"
#include "menu/menu_tree.h"
#include "menu/navigation.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/virtual_keys.h"
#include "render/frame.h"
#include "resources/texts.h"
#include "scores/high_scores.h"
#include "scores/name_entry.h"
#include "shell/cursor_policy.h"
#include "shell/display_window.h"
#include "shell/play_sounds.h"
#include "shell/player_settings.h"
#include "shell/replays.h"
#include "shell/signals.h"
#include "shell/window_procedure.h"
#include "sound/game_sounds.h"
#include "sound/menu_sound.h"
#include "state/app_state.h"
#include "state/font.h"
#include "state/key_tables.h"
#include "state/pointer_state.h"
#include "title/title_animation.h"

#include <bitset>
#include <optional>

namespace {

// How long the loop sleeps at most while the window is minimised and nothing happens.
constexpr int kMinimisedWaitMs = 100;
// The longest time without an update step that the loop makes up for afterwards, one step for
// each millisecond missed: a swap that waits for a 30 Hz display's vertical sync, or a sleep that
// overran on a loaded machine. A longer gap (a full-screen switch, the process stopped) is a stall,
// after which play goes on from the next reading as after any stall.
constexpr int64_t kLongestMadeUpGapMs = 50;

int frameCount = 0;
// Whether the tables came from the results file at start-up (and not from the defaults).
bool resultsLoaded = false;
// The hooks of the run in progress (never null while the loop runs).
const LoopHooks* activeHooks = nullptr;

// Watching one replay from the command line: the results file is neither read nor written.
bool replayOnly = false;
// The player's settings of the run (null: the game's own defaults, nothing written).
SettingsFile* runSettingsFile = nullptr;
// Whether the player switched between window and full-screen during the run.
bool displaySwitched = false;
// The clock reading of the last update step (none yet when unset).
std::optional<int32_t> lastUpdateClock;

// Keys whose key-down came since the last update step, and since the last frame step.
std::bitset<kKeyTableSize> pressedSinceUpdate;
std::bitset<kKeyTableSize> pressedSinceFrame;

void startUp() {
    // The font is compiled in; were it ever missing, texts would simply not show.
    unpackFontImage(findResource(kResourceRcData, kFontResourceId));
    resultsLoaded = !replayOnly && loadHighScores();
    if (!resultsLoaded) {
        resetHighScores();
    }
    uint32_t seed =
        activeHooks->seed ? *activeHooks->seed : static_cast<uint32_t>(systemTimeMilliseconds());
    if (activeHooks->onSeed) {
        activeHooks->onSeed(seed);
    }
    platformSrand(seed);
    clearKeyTables();
    startRecording();
    buildMenuTree();
    buildGameData();
    takePlayerSettings(runSettingsFile);
    initTitleAnimation();
    appState = kAppMenu;
    quitRequested = 0;
    fullScreen = 1;
    windowActive = 0;
    frameCount = 0;
    pressedSinceUpdate.reset();
    pressedSinceFrame.reset();
    lastUpdateClock.reset();
    pointerState = {};
    resetCursorPolicy();
}

// A result is on disk as soon as it is recorded, so no crash or kill afterwards can lose it;
// its replay goes first, so a row that reaches the disk has its replay there already.
void saveRecordedResult() {
    keepRecordedResult();
    if (quitRequested == 0) {
        playResultEnteredSound();
    }
}

void toggleFullScreen() {
    displaySwitched = true;
    forgetPointerPlace();
    closeDisplayWindow();
    fullScreen = fullScreen != 0 ? 0 : 1;
    if (!openDisplayWindow(texts::kWindowTitle, kDisplayWidth, kDisplayHeight, kDisplayBits,
                           fullScreen != 0)) {
        quitRequested = 1;
    }
}

// Whether the update step runs rules timed by the clock (gravity, the held down key): in a game
// that goes on. Elsewhere only a message or a frame changes what an update step does.
bool timedRulesRun() {
    return appState == kAppGame && gameRecord != nullptr && gameRecord->gameOver == 0;
}

// Whether a frame step reads this key now: F1 always (the full-screen toggle); every key on the
// results screen and after a game over (the name entry), which read their keys while drawn.
bool readWhileDrawn(uint8_t key) {
    return key == kVkF1 || appState == kAppResults ||
           (appState == kAppGame && gameRecord != nullptr && gameRecord->gameOver != 0);
}

// A press whose release was already waiting with it counts as one held for a moment: before the
// release, the step that reads the key runs once (a frame step where the key is read while
// drawn, an update step elsewhere), unless one has run since the press.
void letTheTapCount(uint8_t key) {
    if (pressedSinceFrame[key] && readWhileDrawn(key)) {
        frameStep();
    } else if (pressedSinceUpdate[key]) {
        updateStep();
    }
}

// Dispatches one message taken from the queue, letting a tapped key count first.
void handleMessage(const Message& message, const LoopHooks& hooks) {
    int before = frameCount;
    if (message.kind == MessageKind::KeyUp) {
        letTheTapCount(message.key);
    }
    windowProcedure(message);
    if (message.kind == MessageKind::KeyDown) {
        pressedSinceUpdate[message.key] = true;
        pressedSinceFrame[message.key] = true;
    }
    if (frameCount != before) {
        if (hooks.afterFrame) {
            hooks.afterFrame(frameCount);
        }
        if (hooks.frameLimit > 0 && frameCount >= hooks.frameLimit) {
            quitRequested = 1;
        }
    }
}

// Runs the update steps the loop could not run while it was held up (a swap that waits for the
// display's vertical sync holds it for most of a period), each at its own millisecond and before
// anything newer is handled, so the timed rules of play keep the clock's pace on every display.
// A replay takes these steps from its journal instead, as idle updates.
void makeUpMissedUpdates(const LoopHooks& hooks) {
    if (hooks.takeMessage || hooks.readClock || !lastUpdateClock || windowActive != 1 ||
        !timedRulesRun()) {
        return;
    }
    const int32_t now = processClockMs();
    const int64_t gap = static_cast<int64_t>(now) - *lastUpdateClock;
    if (gap <= 1 || gap > kLongestMadeUpGapMs) {
        return;
    }
    for (int32_t clock = *lastUpdateClock + 1; clock < now; ++clock) {
        if (windowActive != 1 || !timedRulesRun() || quitRequested != 0) {
            return;
        }
        if (hooks.onIdleUpdate) {
            hooks.onIdleUpdate();
        }
        updateStepAt(clock);
    }
}

// Whether the loop's update step already ran at this millisecond of the process clock. A message
// or a frame that comes within the millisecond of the last step ends the wait for the next one
// early (a pending message is taken at once): the step is not run twice for one reading of the
// clock. Clocks a test or a replay hands the loop are theirs to count.
bool updatedThisMillisecond(const LoopHooks& hooks) {
    return !hooks.takeMessage && !hooks.readClock && lastUpdateClock &&
           *lastUpdateClock == processClockMs();
}

void runMainLoop(const LoopHooks& hooks) {
    while (quitRequested == 0) {
        if (hooks.beforeMessage) {
            hooks.beforeMessage(frameCount);
        }
        makeUpMissedUpdates(hooks);
        Message message;
        bool taken = hooks.takeMessage ? hooks.takeMessage(message) : pollMessage(message);
        if (taken) {
            if (hooks.onMessage) {
                hooks.onMessage(message);
            }
            if (message.kind == MessageKind::Close) {
                quitRequested = 1;
                break;
            }
            handleMessage(message, hooks);
        } else if (windowActive == 1) {
            // No frame is due: the time until it belongs to the update step, once a millisecond.
            if (updatedThisMillisecond(hooks)) {
                waitForNextUpdate(true);
                continue;
            }
            if (hooks.onIdleUpdate) {
                hooks.onIdleUpdate();
            }
            updateStep();
            if (!hooks.takeMessage) {
                waitForNextUpdate(timedRulesRun());
            }
        } else {
            waitForMessage(kMinimisedWaitMs);
        }
    }
}

// What start-up built for the run.
void releaseStartUp() {
    releaseGameData();
    releaseMenuList(menuStack[0]);
    menuStack[0] = nullptr;
}

void shutDown() {
    // Before anything that may meet a lost display: its handler saves only what is recorded.
    if (!replayOnly) {
        recordPendingResultAndReplay();
    }
    closeDisplayWindow();
    if (!replayOnly) {
        keepWindowSettings(displaySwitched);
    }
    releaseStartUp();
    if (!replayOnly) {
        saveResultsAndTidyReplays();
    }
    releaseGameSounds();
    releaseMenuSounds();
}

} // namespace

void updateStep() {
    updateStepAt(activeHooks && activeHooks->readClock ? activeHooks->readClock()
                                                       : processClockMs());
}

void updateStepAt(int32_t clock) {
    recordBeforeUpdate();
    pressedSinceUpdate.reset();
    frameClock = clock;
    lastUpdateClock = clock;
    if (activeHooks && activeHooks->onClock) {
        activeHooks->onClock(frameClock);
    }
    switch (appState) {
    case kAppMenu:
        updateMenu();
        break;
    case kAppGame:
        updateGame();
        break;
    case kAppReplay:
        updateReplay();
        break;
    default:
        break; // the results screen reads its keys while it is drawn
    }
    recordAfterUpdate();
    playCuesOfTheGame();
    keepChangedPlayerSettings();
}

void frameStep() {
    pressedSinceFrame.reset();
    updateStep();
    renderFrame();
    recordAfterFrame();
    // A screen that reads no mouse leaves nothing for the next one.
    if (appState == kAppGame || appState == kAppReplay) {
        dropPointerPresses();
    }
    tendCursor(processClockMs());
    ++frameCount;
    if (takeKeyPress(heldKeyTable, kVkF1)) {
        toggleFullScreen();
    }
}

int framesDrawn() {
    return frameCount;
}

int runBrikavela(const LoopHooks& hooks, DisplayStart start, const ReplayTape* onlyReplay,
                 SettingsFile* settings) {
    // Before anything that takes time: Ctrl+C, kill or a closed terminal end a run that is still
    // starting as they end it later, never by the signal's default.
    ScopedCloseSignals signals;
    activeHooks = &hooks;
    replayOnly = onlyReplay != nullptr;
    runSettingsFile = settings;
    displaySwitched = false;
    startUp();
    // Ended before anything was shown: there is nothing to keep and no window to open.
    if (takeCloseRequest()) {
        releaseStartUp();
        activeHooks = nullptr;
        runSettingsFile = nullptr;
        return 0;
    }
    if (!openDisplayWindow(texts::kWindowTitle, kDisplayWidth, kDisplayHeight, kDisplayBits,
                           start == DisplayStart::FullScreen)) {
        activeHooks = nullptr;
        runSettingsFile = nullptr;
        return 1;
    }
    if (replayOnly) {
        // Nothing of the player's is held: a lost display simply ends the run.
        setDisplayLostHandler([] { return 0; });
        watchReplay(*onlyReplay, true);
    } else {
        // From here on the tables are the player's to keep, even if the display goes away.
        saveResultsWhenTheDisplayIsLost(true);
        if (resultsLoaded) {
            tidyReplays();
        }
        setResultRecordedHook(saveRecordedResult);
    }
    loadMenuSound(moveSound, "menu1.wav");
    loadMenuSound(enterSound, "menu2.wav");
    startGameSounds();
    runMainLoop(hooks);
    if (hooks.onRunEnd) {
        hooks.onRunEnd();
    }
    forgetWatchedReplay();
    shutDown();
    setResultRecordedHook(nullptr);
    saveResultsWhenTheDisplayIsLost(false);
    activeHooks = nullptr;
    replayOnly = false;
    runSettingsFile = nullptr;
    return 0;
}
