#include "shell/main_loop.h"

#include "game/game_record.h"
#include "game/movement.h"
#include "menu/menu_tree.h"
#include "menu/navigation.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/virtual_keys.h"
#include "render/frame.h"
#include "resources/texts.h"
#include "scores/high_scores.h"
#include "scores/name_entry.h"
#include "shell/display_window.h"
#include "shell/signals.h"
#include "shell/window_procedure.h"
#include "sound/menu_sound.h"
#include "state/app_state.h"
#include "state/font.h"
#include "state/key_tables.h"
#include "title/title_animation.h"

namespace {

// How long the loop sleeps at most while the window is minimised and nothing happens.
constexpr int kMinimisedWaitMs = 100;

int frameCount = 0;
// The hooks of the run in progress (never null while the loop runs).
const LoopHooks* activeHooks = nullptr;

void startUp() {
    // The font is compiled in; were it ever missing, texts would simply not show.
    unpackFontImage(findResource(kResourceRcData, kFontResourceId));
    if (!loadHighScores()) {
        resetHighScores();
    }
    uint32_t seed =
        activeHooks->seed ? *activeHooks->seed : static_cast<uint32_t>(systemTimeMilliseconds());
    if (activeHooks->onSeed) {
        activeHooks->onSeed(seed);
    }
    platformSrand(seed);
    clearKeyTables();
    buildMenuTree();
    buildGameData();
    initTitleAnimation();
    appState = kAppMenu;
    quitRequested = 0;
    fullScreen = 1;
    windowActive = 0;
    frameCount = 0;
}

// A result is on disk as soon as it is recorded, so no crash or kill afterwards can lose it.
void saveRecordedResult() {
    saveHighScores();
}

void toggleFullScreen() {
    closeDisplayWindow();
    fullScreen = fullScreen != 0 ? 0 : 1;
    if (!openDisplayWindow(texts::kWindowTitle, kDisplayWidth, kDisplayHeight, kDisplayBits,
                           fullScreen != 0)) {
        quitRequested = 1;
    }
}

void runMainLoop(const LoopHooks& hooks) {
    while (quitRequested == 0) {
        if (hooks.beforeMessage) {
            hooks.beforeMessage(frameCount);
        }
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
            int before = frameCount;
            windowProcedure(message);
            if (frameCount != before) {
                if (hooks.afterFrame) {
                    hooks.afterFrame(frameCount);
                }
                if (hooks.frameLimit > 0 && frameCount >= hooks.frameLimit) {
                    quitRequested = 1;
                }
            }
        } else if (windowActive == 1) {
            if (hooks.onIdleUpdate) {
                hooks.onIdleUpdate();
            }
            updateStep();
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
    recordPendingResult(gameRecord);
    closeDisplayWindow();
    releaseStartUp();
    saveHighScores();
    releaseMenuSounds();
}

} // namespace

void updateStep() {
    frameClock =
        activeHooks && activeHooks->readClock ? activeHooks->readClock() : processClockMs();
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
    default:
        break; // the results screen reads its keys while it is drawn
    }
}

void frameStep() {
    updateStep();
    renderFrame();
    ++frameCount;
    if (takeKeyPress(heldKeyTable, kVkF1)) {
        toggleFullScreen();
    }
}

int framesDrawn() {
    return frameCount;
}

int runBrikavela(const LoopHooks& hooks, DisplayStart start) {
    // Before anything that takes time: Ctrl+C, kill or a closed terminal end a run that is still
    // starting as they end it later, never by the signal's default.
    ScopedCloseSignals signals;
    activeHooks = &hooks;
    startUp();
    // Ended before anything was shown: there is nothing to keep and no window to open.
    if (takeCloseRequest()) {
        releaseStartUp();
        activeHooks = nullptr;
        return 0;
    }
    if (!openDisplayWindow(texts::kWindowTitle, kDisplayWidth, kDisplayHeight, kDisplayBits,
                           start == DisplayStart::FullScreen)) {
        activeHooks = nullptr;
        return 1;
    }
    // From here on the tables are the player's to keep, even if the display goes away.
    saveResultsWhenTheDisplayIsLost(true);
    loadMenuSound(moveSound, "menu1.wav");
    loadMenuSound(enterSound, "menu2.wav");
    setResultRecordedHook(saveRecordedResult);
    runMainLoop(hooks);
    if (hooks.onRunEnd) {
        hooks.onRunEnd();
    }
    shutDown();
    setResultRecordedHook(nullptr);
    saveResultsWhenTheDisplayIsLost(false);
    activeHooks = nullptr;
    return 0;
}
