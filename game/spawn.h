// Bringing the next piece into play and generating a new next piece.
#pragma once

#include <cstdint>

// Makes the next piece the falling one, then draws, colours and places a new next piece
// above the middle of the well.
void spawnPiece(int8_t player);
