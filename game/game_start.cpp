#include "game/game_start.h"

#include "game/game_keys.h"

#include "game/game_record.h"
#include "game/score_messages.h"
#include "game/sound_cues.h"
#include "game/spawn.h"
#include "language/translation.h"
#include "platform/virtual_keys.h"
#include "resources/texts.h"
#include "state/app_state.h"
#include "state/key_tables.h"
#include "state/menu_state.h"

namespace {

// The help lines shown at the start of every game, top to bottom.
constexpr int32_t kHelpMessageMs = 15000;
constexpr Colour3 kHelpMessageColour{255, 170, 255};
const char* const kHelpLines[] = {
    texts::kHelpReadCarefully, texts::kHelpYouWillControl, texts::kHelpWithArrowKeys,
    texts::kHelpRight,         texts::kHelpLeft,           texts::kHelpDown,
    texts::kHelpRotate,
};

void addHelpLines() {
    for (const char* line : kHelpLines) {
        addMessage(0, translated(line), kHelpMessageMs, kHelpMessageColour);
    }
}

} // namespace

void startGame(int8_t action) {
    if (gameRecord == nullptr || (action != kStartClassicAction && action != kStartColourAction)) {
        return;
    }
    GameRecord& record = playerRecord(0);
    clearBoard(0);
    record.levelIndex = 0;
    record.modeIndex = action == kStartClassicAction ? kClassicMode : kColourMode;
    playerCount = 1;
    // The first call hands over a stale preview; the second makes a fresh piece current.
    spawnPiece(0);
    spawnPiece(0);
    record.score = 0;
    record.startTime = frameClock;
    record.lastStepTime = 0;
    record.gameOver = 0;
    clearMessages(0);
    appState = kAppGame;
    gameResumable = 1;
    addHelpLines();
}

void checkGameOver(int8_t player) {
    GameRecord& record = playerRecord(player);
    const LevelRecord& level = currentLevel(record);
    bool aboveWell = false;
    for (int column = 0; column < level.width; ++column) {
        aboveWell = aboveWell || record.board.cells[boardIndex(column, level.height)] != 0;
    }
    if (!aboveWell) {
        return;
    }
    record.gameOver = 1;
    record.soundCues |= kCueGameOver;
    record.startTime = frameClock - record.startTime; // from now on the final playing time
    record.gameOverTime = frameClock;
    record.playerName[0] = '\0';
}

void leaveForMenu(int8_t player) {
    GameRecord& record = playerRecord(player);
    if (record.gameOver == 0) {
        record.startTime = frameClock - record.startTime; // the playing time so far
    }
    appState = kAppMenu;
    menuDepth = 0;
    takeMovePress(keyStateTable, pauseKeyOf(record));
}

bool resumeGame() {
    if (gameRecord == nullptr || gameResumable != 1) {
        return false;
    }
    GameRecord& record = playerRecord(0);
    // A game the same menu step has just started is on already: its start time is no stored
    // playing time to turn back.
    if (record.gameOver == 0 && appState != kAppGame) {
        record.startTime = frameClock - record.startTime;
    }
    appState = kAppGame;
    // Escape resumes, and so does the key the game pauses with (and its pad twin).
    takeKeyPress(keyStateTable, kVkEscape);
    takeMovePress(keyStateTable, pauseKeyOf(record));
    return true;
}
