#include "menu/controls.h"

#include "game/game_keys.h"
#include "game/game_record.h"
#include "language/translation.h"
#include "menu/menu_actions.h"
#include "menu/menu_tree.h"
#include "platform/key_names.h"
#include "platform/virtual_keys.h"
#include "resources/texts.h"
#include "state/key_tables.h"
#include "state/menu_state.h"

#include <cstdio>

namespace {

// The names the entries show, kept here for the entries to point to.
constexpr int kKeyNameRoom = 24;
char keyNames[kPlayerMoves][kKeyNameRoom];

// The move whose key is awaited, or -1; and the key-down count when the wait began.
int awaitedMove = -1;
uint32_t keyDownsBefore = 0;

MenuItem* entryOfMove(int move) {
    return menuEntryOfAction(static_cast<int8_t>(kActionBindLeft + move));
}

// Every key a move may have reaches the tables while one is awaited; else the moves' own.
void askForKeys(bool every) {
    for (int code = 0; code < kKeyTableSize; ++code) {
        extraKeysRead[static_cast<size_t>(code)] =
            every && isBindableKey(static_cast<uint8_t>(code));
    }
    if (gameRecord != nullptr) {
        for (int move = 0; move < kPlayerMoves; ++move) {
            const int32_t key = recordKeyOf(*gameRecord, move);
            if (key >= 0 && key < kKeyTableSize) {
                extraKeysRead[static_cast<size_t>(key)] = true;
            }
        }
    }
}

void remeasureIfOpen(const MenuItem* entry) {
    const MenuList* open = menuStack[menuDepth];
    if (open != nullptr && entry >= open->items && entry < open->items + open->itemCount) {
        rowWidth = measureMenuLevel();
    }
}

// Gives the move the key; the move that had it takes the move's old key.
void giveKey(int move, uint8_t key) {
    GameRecord& record = *gameRecord;
    int32_t& own = recordKeyOf(record, move);
    for (int other = 0; other < kPlayerMoves; ++other) {
        if (other != move && recordKeyOf(record, other) == key) {
            recordKeyOf(record, other) = own;
        }
    }
    own = key;
    playerOptionsChanged = true;
}

void stopWaiting() {
    awaitedMove = -1;
    showKeysOfMoves();
}

} // namespace

void showKeysOfMoves() {
    for (int move = 0; move < kPlayerMoves && gameRecord != nullptr; ++move) {
        MenuItem* entry = entryOfMove(move);
        if (entry == nullptr) {
            continue;
        }
        const int32_t key = recordKeyOf(*gameRecord, move);
        const char* name = key >= 0 && key < kKeyTableSize
                               ? nameOfBindableKey(static_cast<uint8_t>(key))
                               : nullptr;
        std::snprintf(keyNames[move], sizeof keyNames[move], "%s", name != nullptr ? name : "?");
        entry->options[0] = move == awaitedMove ? translated(texts::kPressAKey) : keyNames[move];
        remeasureIfOpen(entry);
    }
    askForKeys(awaitedMove >= 0);
}

void startWaitingForKey(int move) {
    if (gameRecord == nullptr || move < 0 || move >= kPlayerMoves) {
        return;
    }
    awaitedMove = move;
    keyDownsBefore = keyDownCount;
    showKeysOfMoves();
}

void stopWaitingForKey() {
    awaitedMove = -1;
}

bool waitingForKey() {
    return awaitedMove >= 0;
}

void takeKeyForMove() {
    if (awaitedMove < 0 || keyDownCount == keyDownsBefore) {
        return;
    }
    keyDownsBefore = keyDownCount;
    const uint8_t key = lastKeyDown;
    if (key == kVkF1) {
        return; // the full-screen switch takes it, as ever
    }
    if (key == kVkEscape) {
        takeKeyPress(keyStateTable, key);
        stopWaiting();
        return;
    }
    if (!isBindableKey(key)) {
        return;
    }
    // The key is the move's now, and does nothing else of the menu's.
    takeKeyPress(keyStateTable, key);
    takeKeyPress(heldKeyTable, key);
    giveKey(awaitedMove, key);
    stopWaiting();
}

void giveMovesTheirOwnKeys() {
    if (gameRecord == nullptr) {
        return;
    }
    for (int move = 0; move < kPlayerMoves; ++move) {
        if (recordKeyOf(*gameRecord, move) != kOwnMoveKeys[move]) {
            recordKeyOf(*gameRecord, move) = kOwnMoveKeys[move];
            playerOptionsChanged = true;
        }
    }
    showKeysOfMoves();
}
