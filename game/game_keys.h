// The keys of a game's moves: the record's key map, each key with the pad's twin that acts as it.
#pragma once

#include "game/game_record.h"
#include "state/key_tables.h"

#include <array>
#include <cstdint>

// One move's key and what stands beside it: the pad code that does the same (platform/
// key_names.h), and the input bit a tape keeps the move's key-table entries in.
struct MoveKey {
    int32_t key;
    uint8_t padTwin;
    uint8_t replayBit;
};

// The moves a player gives keys, in the order the controls menu and the settings file list them.
enum PlayerMove : int { kMoveLeft, kMoveRight, kMoveRotate, kMoveDown, kMovePause, kPlayerMoves };

// The game's own keys of the moves, in that order: the arrows, and Escape to pause.
inline constexpr uint8_t kOwnMoveKeys[kPlayerMoves] = {37, 39, 38, 40, 27};

// The record's key of a move.
int32_t& recordKeyOf(GameRecord& record, int move);

// Pause, left, right, down and rotate, as the record gives them keys.
constexpr int kMoveCount = 5;
using MoveKeys = std::array<MoveKey, kMoveCount>;
MoveKeys moveKeysOf(const GameRecord& record);
MoveKey pauseKeyOf(const GameRecord& record);
MoveKey leftKeyOf(const GameRecord& record);
MoveKey rightKeyOf(const GameRecord& record);
MoveKey downKeyOf(const GameRecord& record);
MoveKey rotateKeyOf(const GameRecord& record);

// Whether the move's key or its twin is set in the table.
bool movePressed(const uint8_t (&table)[kKeyTableSize], const MoveKey& move);

// Takes a press of the move from the table, as takeKeyPress takes a key's: true when the key or
// its twin was set, and both read 0 afterwards.
bool takeMovePress(uint8_t (&table)[kKeyTableSize], const MoveKey& move);

// Puts a move's entries as a tape's input bit says: the key's entry set or not, the twin's not.
void setMoveEntries(uint8_t (&table)[kKeyTableSize], const MoveKey& move, bool set);
