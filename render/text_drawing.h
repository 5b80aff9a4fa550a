// Drawing texts with the built-in font, as GL points or as colour-cycling bevelled squares.
#pragma once

#include "state/colour.h"

#include <cstdint>

// Draws a zero-terminated Windows-1251 text in the current GL colour, each font pixel one square
// GL point of size n (n >= 1); (x, y) is the lower-left corner of the first glyph cell. Leaves
// the point size at 1 and the colour unchanged.
void drawTextPoints(int32_t x, int32_t y, const char* text, int8_t n);

// Draws a text with each font pixel a bevelled square of size n + 1 whose colour follows
// frameClock and the pixel's place in the text. Squares wholly outside the 640 x 480 frame are
// left out. Leaves the GL colour at the last square's.
void drawTextBlocks(int32_t x, int32_t y, const char* text, int8_t n);

// The x at which a text drawn in place of another keeps the other's centre: `shown` (a
// translation, say) where `source` would stand at x, both at size n. The source text itself stays
// at x.
int32_t xKeepingCentre(int32_t x, const char* source, const char* shown, int8_t n);

// The colour of one block of drawTextBlocks at frame time t for character index i, column j and
// row from the bottom k.
Colour3 textBlockColour(int32_t t, int i, int j, int k);

// A colour component of a text block: values below 60 become 255 - v, so text stays light.
uint8_t lightComponent(uint8_t v);
