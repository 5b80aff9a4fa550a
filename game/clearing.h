// The clearing pass: full rows and one-colour runs scored and removed, and what is left falling.
#pragma once

#include "game/game_record.h"

#include <cstdint>

// Mark states used while fragments fall.
constexpr uint8_t kMarkUnseen = 0;
constexpr uint8_t kMarkSupported = 1; // in the fragment, a filled cell below it
constexpr uint8_t kMarkHanging = 2;   // in the fragment, nothing below it (or on the floor)
constexpr uint8_t kMarkSupportedDone = 3;
constexpr uint8_t kMarkHangingDone = 4;
constexpr uint8_t kMarkSettled = 255;

// Per board cell: during detection the number of detections removing the cell; during
// fragment gravity the mark states above.
extern uint8_t clearMarks[kBoardCells];
// Set when a run is found or a fragment moves; the pass repeats while it is set.
extern uint8_t boardChanged;

// Scores and removes full rows and runs, lets the fragments fall, and repeats until nothing
// changes.
void clearAndScore(int8_t player);
// Adds 1 to the mark of the given row in all 100 columns.
void markRow(int row);
// Empties the marked cells, then lets every fragment that has room fall; true when one fell.
bool settleFragments(int8_t player);
