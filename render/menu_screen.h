// The menu screen: open level, highlight, heading, arrows, title, credits and start-up fade.
#pragma once

#include "menu/menu_layout.h"
#include "state/colour.h"

#include <cstdint>

// The start-up fade lasts this many ms of frameClock.
constexpr int32_t kStartupFadeMs = 5100;
// Colour of the two credit lines.
inline constexpr Colour3 kCreditColour{170, 170, 255};

// The x at which a text of this width is centred on x 320.
int32_t centredX(int32_t width);

// Opacity of the start-up fade at frame time t; only drawn while t < kStartupFadeMs.
uint8_t startupFadeAlpha(int32_t t);

// Colour an arrow state is drawn in.
Colour3 arrowColour(ArrowState state);

// Draws the menu screen of the open level at frameClock.
void drawMenuScreen();
