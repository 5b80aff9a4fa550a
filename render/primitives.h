// Small drawing operations: bevelled squares, marching-ants frames, menu highlight, screen shade.
#pragma once

#include "state/colour.h"

#include <cstdint>

struct VertexBatch;

// Makes c the colour of what is drawn next.
void setColour(Colour3 c);

// The side of the square drawBevelSquare draws at this size: size - 2 for an even size and
// size - 1 for an odd one.
int32_t bevelSquareSide(int8_t size);

// Draws a pillow-shaded square with its lower-left corner at (x, y) and side bevelSquareSide(size):
// a triangle fan with the colour at the centre and darkened corners.
void drawBevelSquare(int32_t x, int32_t y, int8_t size, Colour3 colour);

// Adds the square drawBevelSquare draws to a batch for GL_TRIANGLES, as its fan's four triangles
// (centre, corner, next corner) with the same vertices and colours. Many squares then share one
// draw, which the software renderer handles far faster than a draw per square; the pixels are
// the same, and drawn as a coloured batch they leave the GL colour as drawBevelSquare does.
void addBevelSquare(VertexBatch& batch, int32_t x, int32_t y, int8_t size, Colour3 colour);

// The darkened colour component at a bevelled square's corners: v rounded down to a multiple of
// 5, times 3/5.
uint8_t bevelDark(uint8_t v);

// The blue of a bevelled square's upper-left corner: v rounded down to a multiple of 35, times 3/5.
uint8_t bevelDarkB(uint8_t v);

// Draws a violet dashed rectangle (lower-left corner x, y; width w, height h) whose dashes of
// dashOn pixels and gaps of dashOff pixels crawl one pixel per msPerStep ms of frameClock,
// counter-clockwise, or clockwise when reverse is set. Every frame shares antsPhase and
// antsLastStep. Leaves the line width at 1.
void drawAntsFrame(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t dashOn, uint8_t dashOff,
                   bool reverse, float msPerStep);

// The radius in pixels of the highlight's swirl for a text row of this half-width.
int32_t menuHighlightRadius(int32_t halfWidth);

// Draws the turning colour swirl behind a menu entry whose text row is 2 * halfWidth wide,
// centred on x 320, with its text at height y; only the box x 314 - halfWidth .. 326 + halfWidth,
// y - 7 .. y + 21 shows it. Leaves the colour black.
void drawMenuHighlight(int32_t halfWidth, int32_t y);

// Lays translucent black of opacity alpha (0 clear .. 255 opaque) over the whole screen.
void drawScreenShade(uint8_t alpha);
