// The replay file: a recorded game as bytes, and bytes back as a game only when they are one.
//
// Layout, little-endian, version 1:
//   0   17  "Brikavela replay" and the byte 0x1A
//   17   1  format version
//   18   4  size of the whole file
//   22   1  game type (0 classic, 1 colour)
//   23   1  length n of the player's name, then n bytes of it (Windows-1251, no NUL)
//        8  when the result was recorded: milliseconds since 1970 (UTC), signed
//        4  random generator state at the start
//        4  clock at the start (0 .. 2^31 - 1)
//        4  final score, 4 final playing time in milliseconds (neither negative)
//        1  board columns, 1 board rows, then the cells row by row from the bottom (0 .. 30)
//        4  length of the events, then the events
//        4  CRC-32 of every byte before it
#pragma once

#include "game/replay_tape.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// No replay is larger: a two-hour game takes a few hundred kilobytes at most.
constexpr size_t kMaxReplayFileSize = 4 * 1024 * 1024;
// The format this build writes, and the newest it reads.
constexpr uint8_t kReplayFormatVersion = 1;

// Why bytes are not a replay this build can play.
enum class ReplayProblem {
    None,
    TooLarge,     // more than kMaxReplayFileSize bytes
    NotAReplay,   // does not start as a replay file does
    NewerVersion, // a replay of a format this build does not know
    Damaged,      // starts as a replay but is cut short, changed or inconsistent
};

// The file's bytes for a tape.
std::vector<uint8_t> encodeReplay(const ReplayTape& tape);

// The tape in the bytes, checked whole: its size, its checksum, every field's range, the board's
// shape for its game type, the events from the first byte to the last, and clocks that stay
// within 0 .. 2^31 - 1. On a problem, tape is left as it was.
ReplayProblem decodeReplay(const uint8_t* data, size_t size, ReplayTape& tape);

// Who and what a replay is of.
struct ReplayIdentity {
    int8_t gameType = 0;
    std::string playerName;
    int32_t score = 0;
    int64_t recordedAt = 0;
};

// CRC-32 (the one of zip and PNG) of the bytes.
uint32_t replayChecksum(const uint8_t* data, size_t size);
