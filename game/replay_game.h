// A recorded game played again, event by event, in a world of its own.
#pragma once

#include "game/game_record.h"
#include "game/game_world.h"
#include "game/replay_tape.h"
#include "state/key_tables.h"

#include <cstdint>
#include <memory>

// A game that runs the real game code on its own record, key table, clock, screen flags and
// random generator. The real ones are put aside only while one of its calls runs, so a game the
// player left paused, and whatever else the real program holds, stays as it was. Needs
// buildGameData to have run.
class ReplayGame {
  public:
    ReplayGame();

    // Starts the game as it was started: the generator at randomState and the clock at
    // startClock, then the start of a game of this type (0 classic, 1 colour).
    void start(int8_t gameType, uint32_t randomState, int32_t startClock);

    // Plays one event: an update step with the clock moved on by its delta (and its inputs put in
    // place when it has them), messages leaving the log, or the return from the menu. False,
    // with nothing changed, when the event cannot happen to the game as it stands (it is out of
    // step): a step or a frame while it waits in the menu or is over, a return while it plays.
    bool apply(const ReplayEvent& event);

    // The game's record.
    const GameRecord& record() const { return *record_; }
    // The flags the game owns, as they stand in its world.
    const GameWorldFlags& flags() const { return world_.owned; }
    // The clock of the last event played (the start's before the first).
    int32_t clock() const { return world_.clock; }
    // The inputs as the game's own key table and window flag hold them now.
    uint8_t inputs() const;
    // True from the start until the game is over, except while it waits in the menu.
    bool playing() const;
    // True while the game waits in the menu for its return.
    bool waitingInMenu() const;
    // True once the game is over.
    bool over() const { return record_->gameOver != 0; }

    // Runs f in the game's world, with frameClock at `clock`: what f reads of the game, the key
    // table or the clock is the game's, as it is for drawing it.
    template <typename F> void inWorld(int32_t clock, F&& f) {
        const int32_t kept = world_.clock;
        world_.clock = clock;
        exchangeGameWorld(world_);
        f();
        exchangeGameWorld(world_);
        world_.clock = kept;
    }

    // Puts the name the result was recorded with into the record, for the end of the game.
    void setPlayerName(const char* name);

  private:
    std::unique_ptr<GameRecord> record_;
    // Everything the game code reads and writes: exchanged with the real program's around each of
    // the game's calls.
    GameWorld world_;
};

// The end a game has reached, in the form a tape keeps it.
ReplayEnd endOfGame(const GameRecord& record);

// The board rows a tape's end keeps for a game type: the well and the rows the screen shows
// above it.
int replayEndRows(int8_t gameType);
// The board columns of a game type.
int replayEndColumns(int8_t gameType);
