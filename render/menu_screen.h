// The menu screen: open level, highlight, heading, arrows, title, credits and start-up fade.
#pragma once

#include "state/colour.h"

#include <cstdint>

// How a scroll arrow is shown.
enum class ArrowState : uint8_t {
    Hidden = 0,  // the level fits the screen: drawn in black
    Stopped = 1, // the level cannot scroll that way: grey
    Open = 2,    // more entries lie that way: white
};

// Where the entries of the open level stand and how its scroll arrows look.
struct MenuLayout {
    int32_t firstY = 0; // y of the first visible entry; each further entry is kMenuRowStep lower
    ArrowState up = ArrowState::Hidden;
    ArrowState down = ArrowState::Hidden;
};

// Pixels between two entries of a level.
constexpr int32_t kMenuRowStep = 30;
// The start-up fade lasts this many ms of frameClock.
constexpr int32_t kStartupFadeMs = 5100;
// Colour of the two credit lines.
inline constexpr Colour3 kCreditColour{170, 170, 255};

// Layout of a level of itemCount entries whose first visible entry is top: a long level starts
// at y 340 and shows its arrows, a short one is centred around y 235.
MenuLayout menuLayout(int itemCount, int top);

// y of the entry with index `index` when the first visible one is top.
int32_t menuEntryY(const MenuLayout& layout, int index, int top);

// Half a text row's width, rounded down to a whole pixel.
int32_t halfOf(int32_t width);

// The x at which a text of this width is centred on x 320.
int32_t centredX(int32_t width);

// Opacity of the start-up fade at frame time t; only drawn while t < kStartupFadeMs.
uint8_t startupFadeAlpha(int32_t t);

// Colour an arrow state is drawn in.
Colour3 arrowColour(ArrowState state);

// Draws the menu screen of the open level at frameClock.
void drawMenuScreen();
