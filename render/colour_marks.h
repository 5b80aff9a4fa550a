// The signs the colour marks draw in a cell: black pips in its corners, a count and a shape for
// each colour (green one, blue two across, red four, yellow three), white bare.
#pragma once

#include <cstdint>

struct VertexBatch;

// The pips of a cell of this value: how many (0 for white, for an empty cell and for values with
// no colour of their own).
int colourMarkPips(uint8_t value);

// Adds the black pips of a cell of this value, whose square has its lower-left corner at (x, y)
// in a grid of this cell size, to a batch for GL_TRIANGLES. They keep clear of the cell's edge
// marks, which run along the lines through its middle.
void addColourMark(VertexBatch& batch, int32_t x, int32_t y, int8_t size, uint8_t value);
