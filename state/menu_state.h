// Where the menu stands: the open level, the levels open above it, and each one's selection.
#pragma once

#include <cstdint>

struct MenuList;

// Room in the navigation arrays (the tree has two levels).
constexpr int kMenuStackSize = 51;
// Most entries a level shows at once.
constexpr int kMenuVisibleRows = 8;

// Index of the open level; 0 is the root. Leaving a game and leaving the results screen set it
// back to 0.
extern int8_t menuDepth;
// The level open at each depth; menuStack[0] is the root.
extern MenuList* menuStack[kMenuStackSize];
// Selected entry per depth.
extern int8_t menuSelection[kMenuStackSize];
// First visible entry per depth.
extern int8_t menuScrollTop[kMenuStackSize];
// Width of the open level in font pixels, as the menu measured it.
extern int32_t rowWidth;

// Set when the player changed one of the options in the menu (a value, a key); whoever keeps the
// options takes it back.
extern bool playerOptionsChanged;
