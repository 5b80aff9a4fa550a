/*
 * Plays a recorded game through the ordinary game functions, on a record, key table and clock of
 * its own. start builds a fresh world; apply then takes one event at a time, checks that the game
 * stands where that event can happen, and runs the matching game function through inWorld, which
 * swaps the world in and out again. endOfGame reduces a record to the values a tape's end is
 * compared by.
 */
#include "game/replay_game.h"

#include "game/game_keys.h"

#include "game/game_start.h"
#include "game/movement.h"
#include "game/score_messages.h"
#include "platform/random.h"
#include "platform/virtual_keys.h"
#include "state/app_state.h"
#include "state/menu_state.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// As many rows above the well as the game screen shows: a piece that ends the game locks there.
constexpr int kRowsKeptAboveWell = 6;

// Adds as unsigned, where overflow wraps instead of being undefined: clock 2147483647 with delta 1
// gives -2147483648.
int32_t clockAfter(int32_t clock, uint32_t delta) {
    return static_cast<int32_t>(static_cast<uint32_t>(clock) + delta);
}

} // namespace

ReplayGame::ReplayGame() : record_(std::make_unique<GameRecord>()) {
    world_.record = record_.get();
    world_.windowActive = 1;
}

void ReplayGame::start(int8_t gameType, uint32_t randomState, int32_t startClock) {
    // The record's key map is the game's; the rest of the record is the start's to set.
    *record_ = GameRecord{};
    // Without a real record the keys keep the values GameRecord{} gave them.
    if (gameRecord != nullptr) {
        record_->keyLeft = gameRecord->keyLeft;
        record_->keyRight = gameRecord->keyRight;
        record_->keyDown = gameRecord->keyDown;
        record_->keyRotate = gameRecord->keyRotate;
        record_->keyPause = gameRecord->keyPause;
    }
    world_ = GameWorld{};
    // Replacing the whole world dropped its pointer to record_, so it is set again before any game
    // code runs.
    world_.record = record_.get();
    world_.windowActive = 1;
    world_.owned.appState = kAppMenu;
    world_.randomState = randomState;
    world_.clock = startClock;
    inWorld(startClock, [gameType] {
        startGame(gameType == kClassicMode ? kStartClassicAction : kStartColourAction);
    });
}

uint8_t ReplayGame::inputs() const {
    uint8_t bits = world_.windowActive != 0 ? kReplayActiveBit : 0;
    for (const MoveKey& move : moveKeysOf(*record_)) {
        bits |= movePressed(world_.keys, move) ? move.replayBit : 0;
    }
    return bits;
}

bool ReplayGame::playing() const {
    return world_.owned.appState == kAppGame && !over();
}

bool ReplayGame::waitingInMenu() const {
    return world_.owned.appState == kAppMenu && world_.owned.gameResumable == 1 && !over();
}

bool ReplayGame::apply(const ReplayEvent& event) {
    const bool fits = event.kind == ReplayEvent::Resume ? waitingInMenu() : playing();
    if (!fits) {
        return false;
    }
    const int32_t clock = clockAfter(world_.clock, event.delta);
    switch (event.kind) {
    case ReplayEvent::Update:
        // An event without inputs leaves the keys as the step before left them, presses already
        // taken included. With inputs, released keys are written as well as pressed ones, so
        // nothing old stays in the table.
        if (event.inputs) {
            for (const MoveKey& move : moveKeysOf(*record_)) {
                setMoveEntries(world_.keys, move, (*event.inputs & move.replayBit) != 0);
            }
            world_.windowActive = (*event.inputs & kReplayActiveBit) != 0 ? 1 : 0;
        }
        inWorld(clock, [] { updateGame(); });
        break;
    case ReplayEvent::Expire:
        inWorld(clock, [] { expireMessages(0); });
        break;
    case ReplayEvent::Resume:
        inWorld(clock, [] { resumeGame(); });
        break;
    }
    // inWorld puts the old clock back when it returns, so the event's clock is stored only here.
    // The next delta counts from it.
    world_.clock = clock;
    return true;
}

void ReplayGame::setPlayerName(const char* name) {
    // Stops one short of the buffer size: a longer name is cut and the terminator still fits.
    const size_t length = strnlen(name, kPlayerNameSize - 1);
    std::memcpy(record_->playerName, name, length);
    record_->playerName[length] = '\0';
}

int replayEndRows(int8_t gameType) {
    return levelOfGameType(gameType).height + kRowsKeptAboveWell;
}

int replayEndColumns(int8_t gameType) {
    return levelOfGameType(gameType).width;
}

ReplayEnd endOfGame(const GameRecord& record) {
    ReplayEnd end;
    end.score = record.score;
    end.playingTime = record.startTime;
    const int rows = replayEndRows(record.modeIndex);
    const int columns = replayEndColumns(record.modeIndex);
    end.board.reserve(static_cast<size_t>(rows * columns));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Boards are compared element by element, so this order, rows outside and columns
            // inside, must stay the one used for tapes already recorded.
            end.board.push_back(record.board.cells[boardIndex(column, row)]);
        }
    }
    return end;
}
