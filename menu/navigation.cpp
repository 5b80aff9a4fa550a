#include "menu/navigation.h"

#include "game/game_keys.h"
#include "game/game_record.h"
#include "game/game_start.h"
#include "menu/controls.h"
#include "menu/menu_layout.h"
#include "menu/menu_tree.h"
#include "platform/virtual_keys.h"
#include "sound/menu_sound.h"
#include "state/app_state.h"
#include "state/highlight_state.h"
#include "state/key_tables.h"
#include "state/menu_state.h"
#include "state/pointer_state.h"

void (*menuSoundPlayer)(MenuSound& sound) = playMenuSound;

namespace {

// The highlight turns in steps of this many milliseconds.
constexpr int32_t kHighlightStepMs = 25;

// Last entry index that is still visible below the first visible one.
constexpr int kLastVisibleOffset = kMenuVisibleRows - 1;

MenuList& openLevel() {
    return *menuStack[menuDepth];
}
int8_t& selection() {
    return menuSelection[menuDepth];
}
int8_t& scrollTop() {
    return menuScrollTop[menuDepth];
}
MenuItem& selectedEntry() {
    return openLevel().items[selection()];
}

void turnHighlight() {
    // Rounds frameClock down to a multiple of 25 and negates it: 130 gives 5 - 130 = -125, which
    // holds until 150.
    highlightAngle = static_cast<float>(frameClock % kHighlightStepMs - frameClock);
}

// Moving past the window's last row scrolls instead of sounding.
void moveDown() {
    int8_t s = selection();
    if (s >= openLevel().itemCount - 1) {
        return;
    }
    selection() = static_cast<int8_t>(s + 1);
    // s is still the old index, so this asks whether the new one, s + 1, lies within the window.
    if (s < scrollTop() + kLastVisibleOffset) {
        menuSoundPlayer(moveSound);
    } else {
        ++scrollTop();
    }
}

void moveUp() {
    int8_t s = selection();
    if (s <= 0) {
        return;
    }
    selection() = static_cast<int8_t>(s - 1);
    if (s > scrollTop()) {
        menuSoundPlayer(moveSound);
    } else {
        --scrollTop();
    }
}

void openSubmenu(MenuList* submenu) {
    int depth = menuDepth + 1;
    if (depth >= kMenuStackSize) {
        return;
    }
    menuDepth = static_cast<int8_t>(depth);
    menuStack[depth] = submenu;
    // The controls menu shows the keys the moves have now.
    showKeysOfMoves();
    rowWidth = measureMenuLevel();
    menuSelection[depth] = submenu->rememberedIndex;
    menuScrollTop[depth] = 0;
    menuSoundPlayer(enterSound);
}

// The parent keeps the selection and scroll position it had when this level opened.
void goBack() {
    if (menuDepth == 0) {
        return;
    }
    // Reached only from a Back or No entry, so the level reopens on that entry; the exit list
    // keeps opening on index 1.
    openLevel().rememberedIndex = selection();
    --menuDepth;
    rowWidth = measureMenuLevel();
}

void showTable(uint8_t tableType) {
    appState = kAppResults;
    resultsTableType = tableType;
    resultsMarkedRow = kNoMarkedRow;
    resultsFirstMarkedRow = 0;
}

void activateSelected() {
    MenuItem& entry = selectedEntry();
    if (entry.submenu != nullptr) {
        openSubmenu(entry.submenu);
        return;
    }
    switch (entry.action) {
    case kActionQuit:
        quitRequested = 1;
        break;
    case kActionNo:
    case kActionBack:
        goBack();
        break;
    case kActionClassicGame:
    case kActionColourGame:
        startGame(entry.action);
        break;
    case kActionClassicTable:
        showTable(0);
        break;
    case kActionColourTable:
        showTable(1);
        break;
    case kActionBindLeft:
    case kActionBindRight:
    case kActionBindRotate:
    case kActionBindDown:
    case kActionBindPause:
        startWaitingForKey(entry.action - kActionBindLeft);
        break;
    case kActionDefaultKeys:
        giveMovesTheirOwnKeys();
        break;
    default:
        break;
    }
}

void stepValueDown() {
    MenuItem& entry = selectedEntry();
    if (entry.value > 0 && entry.optionCount > 0) {
        --entry.value;
        playerOptionsChanged = true;
    }
}

void stepValueUp() {
    MenuItem& entry = selectedEntry();
    if (entry.value < entry.optionCount - 1 && entry.optionCount > 0) {
        ++entry.value;
        playerOptionsChanged = true;
    }
}

// Without a game to return to, Escape stays pending until its key-up clears it. The key the game
// pauses with, when the player gave it another than Escape, resumes it as well.
void resumeIfPossible() {
    const bool asked =
        keyStateTable[kVkEscape] != 0 ||
        (gameRecord != nullptr && movePressed(keyStateTable, pauseKeyOf(*gameRecord)));
    if (!asked || gameResumable != 1) {
        return;
    }
    resumeGame();
}

// Selects the entry at index, with the move sound, as the arrow keys would reach it.
void selectEntry(int index) {
    if (index != selection()) {
        selection() = static_cast<int8_t>(index);
        menuSoundPlayer(moveSound);
    }
}

// A click on an entry: Enter's action, or for an option the next of its values (the first again
// after the last), as a player clicking through a game's options expects.
void clickEntry(int index) {
    selectEntry(index);
    MenuItem& entry = selectedEntry();
    if (entry.kind == kMenuValue && entry.optionCount > 1 && entry.submenu == nullptr) {
        entry.value =
            static_cast<int8_t>(entry.value < entry.optionCount - 1 ? entry.value + 1 : 0);
        playerOptionsChanged = true;
        return;
    }
    activateSelected();
}

// The mouse in the menu: pointing selects, a click clicks, the wheel moves the selection as the
// arrow keys do, the right button does what Escape does.
void followPointer() {
    if (takePointerMove()) {
        const int pointed = entryAtPoint(pointerState.at.x, pointerState.at.y);
        if (pointed >= 0) {
            selectEntry(pointed);
        }
    }
    for (int32_t steps = takeWheelSteps(); steps != 0; steps += steps > 0 ? -1 : 1) {
        steps > 0 ? moveUp() : moveDown();
    }
    FramePoint at;
    if (takeLeftPress(at)) {
        const int clicked = entryAtPoint(at.x, at.y);
        if (clicked >= 0) {
            clickEntry(clicked);
            return; // the level may have changed: what came with the click waits for it
        }
    }
    if (takeRightPress() && gameResumable == 1) {
        resumeGame();
    }
}

} // namespace

void updateMenu() {
    if (menuStack[menuDepth] == nullptr) {
        return;
    }
    turnHighlight();
    // While the controls menu waits for a key, every key is that key.
    if (waitingForKey()) {
        dropPointerPresses();
        takeKeyForMove();
        return;
    }
    followPointer();
    if (menuStack[menuDepth] == nullptr || appState != kAppMenu) {
        return;
    }
    if (takeKeyPress(keyStateTable, kVkDown)) {
        moveDown();
    }
    if (takeKeyPress(keyStateTable, kVkUp)) {
        moveUp();
    }
    if (takeKeyPress(keyStateTable, kVkReturn)) {
        activateSelected();
    }
    if (takeKeyPress(keyStateTable, kVkLeft)) {
        stepValueDown();
    }
    if (takeKeyPress(keyStateTable, kVkRight)) {
        stepValueUp();
    }
    resumeIfPossible();
}
