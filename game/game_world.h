// The world a game runs in: every process-wide value the game code reads and writes, listed once.
//
// A replay (and the recorder's follower) runs the real game code in a world of its own: it swaps
// exactly these with the real program's around each of its steps, the recorder compares the
// follower's with the real ones after each event, and it keeps an update step on the tape when
// any of them changed. A value the game comes to read or write goes into this list and into
// nothing else, and all three take it.
#pragma once

#include "game/game_record.h"
#include "state/app_state.h"
#include "state/key_tables.h"
#include "state/menu_state.h"

#include <cstdint>

// The flags and counters of the shared state the game owns: the screen it switches, the flag
// that lets the menu resume it and the player count. A follower must agree with the real game on
// each of them after every event, and an update step that changes one is kept.
#define BRIK_GAME_OWNED_FLAGS(X)                                                                   \
    X(appState)                                                                                    \
    X(gameResumable)                                                                               \
    X(playerCount)

// Shared state the game reads or writes but does not own: the window's activity, an input that
// pauses the game (a tape holds it with the keys), and the menu level, which leaving for the menu
// sets to the root and the menu then moves. They are the world's, but no measure of the game.
#define BRIK_GAME_SHARED_FLAGS(X)                                                                  \
    X(windowActive)                                                                                \
    X(menuDepth)

// The game's state in its record: what two records must agree on to hold the same game (the
// screen placement, the name and the key map are not the game's state). The time the game ended
// counts only once it has ended: a start leaves the last game's there.
#define BRIK_GAME_RECORD_STATE(X)                                                                  \
    X(board)                                                                                       \
    X(edges)                                                                                       \
    X(current)                                                                                     \
    X(next)                                                                                        \
    X(score)                                                                                       \
    X(startTime)                                                                                   \
    X(lastStepTime)                                                                                \
    X(modeIndex)                                                                                   \
    X(levelIndex)                                                                                  \
    X(gameOver)                                                                                    \
    X(messages)

// The flags the game owns, as a world holds them.
struct GameWorldFlags {
#define BRIK_WORLD_FIELD(name) decltype(::name) name = 0;
    BRIK_GAME_OWNED_FLAGS(BRIK_WORLD_FIELD)
#undef BRIK_WORLD_FIELD
    bool operator==(const GameWorldFlags&) const = default;
};

// One world: the flags, the game's record, key table, clock and random generator.
struct GameWorld {
    GameWorldFlags owned;
#define BRIK_WORLD_FIELD(name) decltype(::name) name = 0;
    BRIK_GAME_SHARED_FLAGS(BRIK_WORLD_FIELD)
#undef BRIK_WORLD_FIELD
    GameRecord* record = nullptr;
    int32_t clock = 0;
    uint32_t randomState = 0;
    uint8_t keys[kKeyTableSize] = {};
};

// Puts this world in place of the real program's and the real one into `world`: calling it again
// puts everything back.
void exchangeGameWorld(GameWorld& world);

// The owned flags of the real program as they stand.
GameWorldFlags realWorldFlags();

// True when two records hold the same game (BRIK_GAME_RECORD_STATE).
bool sameGame(const GameRecord& a, const GameRecord& b);
