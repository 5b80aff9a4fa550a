// Painting a text into a title image as coloured brush stamps that ride a travelling sine wave.
#pragma once

#include "title/title_image.h"

#include <cstdint>

// Paints text with its lower-left origin at (ox, oy), stretched to the image's width and spread
// over its height less 30 rows: one brush stamp per lit glyph pixel, coloured by the clock and the
// stamp's position, lifted 0..20 rows by a sine wave whose phase moves with the clock at wave
// speed 1..3 and stands still at any other speed. A null text or one without width paints nothing.
void paintTitleText(TitleImage& image, int32_t ox, int32_t oy, const char* text, int8_t speed);
