// The game's update step: keys, gravity, moving, turning and locking the falling piece.
#pragma once

#include "game/game_record.h"

#include <cstdint>

// Milliseconds the down key waits between two of its steps (strictly more than this).
constexpr int32_t kDownRepeatMs = 25;

// One update of the running game (player 0): leaves for the menu on Escape or a minimised
// window, otherwise applies the keys and gravity.
void updateGame();

// Moves the falling piece one column left unless the wall or a filled cell is in the way.
void moveLeft(int8_t player);
// Moves the falling piece one column right unless the wall or a filled cell is in the way.
void moveRight(int8_t player);
// Moves the falling piece one row down, or locks it when it cannot go lower; then runs the
// clearing pass.
void stepDown(int8_t player);
// Turns the falling piece a quarter counterclockwise if the turned shape fits where it lands.
void rotatePiece(int8_t player);

// Work copy of the shape being turned.
extern PieceTemplate rotateScratch;
// Pivot of the turned shape in rotateScratch, or NO_PIVOT.
extern int8_t newPivotColumn;
extern int8_t newPivotRow;

// Turns rotateScratch's grid a quarter counterclockwise and sets newPivotColumn/Row.
void rotateGrid();
// Shifts rotateScratch's grid left and down until column 0 and row 0 hold a filled cell,
// moving newPivotColumn/Row with it.
void normalizeGrid();
