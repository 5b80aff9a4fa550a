/*
 * Pairs each key held in a game record with a pad code and a replay bit, then tests, takes or sets
 * that pair in a key table. The record is read afresh on each call, so a changed key takes effect
 * with the next MoveKey built.
 */
#include "game/game_keys.h"

#include "game/replay_tape.h"
#include "platform/key_names.h"

namespace {

bool inTable(int32_t key) {
    return key >= 0 && key < kKeyTableSize;
}

} // namespace

// Any value other than the four direction moves yields the pause key.
int32_t& recordKeyOf(GameRecord& record, int move) {
    switch (move) {
    case kMoveLeft:
        return record.keyLeft;
    case kMoveRight:
        return record.keyRight;
    case kMoveRotate:
        return record.keyRotate;
    case kMoveDown:
        return record.keyDown;
    default:
        return record.keyPause;
    }
}

MoveKey pauseKeyOf(const GameRecord& record) {
    return {record.keyPause, kVkPadPause, kReplayEscapeBit};
}

MoveKey leftKeyOf(const GameRecord& record) {
    return {record.keyLeft, kVkPadLeft, kReplayLeftBit};
}

MoveKey rightKeyOf(const GameRecord& record) {
    return {record.keyRight, kVkPadRight, kReplayRightBit};
}

MoveKey downKeyOf(const GameRecord& record) {
    return {record.keyDown, kVkPadDown, kReplayDownBit};
}

MoveKey rotateKeyOf(const GameRecord& record) {
    return {record.keyRotate, kVkPadUp, kReplayRotateBit};
}

// This order differs from PlayerMove, so a kMove constant must not index the result.
MoveKeys moveKeysOf(const GameRecord& record) {
    return {pauseKeyOf(record), leftKeyOf(record), rightKeyOf(record), downKeyOf(record),
            rotateKeyOf(record)};
}

bool movePressed(const uint8_t (&table)[kKeyTableSize], const MoveKey& move) {
    return (inTable(move.key) && table[move.key] != 0) || table[move.padTwin] != 0;
}

bool takeMovePress(uint8_t (&table)[kKeyTableSize], const MoveKey& move) {
    // Both takes run before the results are joined; a short-circuiting || would leave the twin's
    // press behind for a second take.
    const bool byKey = takeKeyPress(table, move.key);
    const bool byPad = takeKeyPress(table, move.padTwin);
    return byKey || byPad;
}

void setMoveEntries(uint8_t (&table)[kKeyTableSize], const MoveKey& move, bool set) {
    if (inTable(move.key)) {
        table[move.key] = set ? 1 : 0;
    }
    // Cleared even when set is true, so the key's entry alone decides what movePressed returns.
    table[move.padTwin] = 0;
}
