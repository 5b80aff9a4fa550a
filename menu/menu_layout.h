// Where the open level's entries stand on the screen: their rows, their highlight's box, and
// the scroll arrows' states; what the menu screen draws and the pointer points at.
#pragma once

#include <cstdint>

struct MenuItem;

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
// Entries are centred on this x.
constexpr int32_t kMenuCentreX = 320;
// The highlight's box around an entry's text row: 6 pixels beside it, from 7 below the text's
// baseline to 21 above it.
constexpr int32_t kHighlightInset = 6;
constexpr int32_t kHighlightBelow = 7;
constexpr int32_t kHighlightAbove = 21;

// Layout of a level of itemCount entries whose first visible entry is top: a long level starts
// at y 340 and shows its arrows, a short one is centred around y 235.
MenuLayout menuLayout(int itemCount, int top);

// y of the entry with index `index` when the first visible one is top.
int32_t menuEntryY(const MenuLayout& layout, int index, int top);

// Half a text row's width, rounded down to a whole pixel.
int32_t halfOf(int32_t width);

// The width of an entry's highlighted row: the level's width for a value entry, else its caption's.
int32_t highlightWidth(const MenuItem& item);

// The visible entry of the open level whose highlight box holds the frame point (x, y), y up;
// -1 when none does.
int entryAtPoint(int32_t x, int32_t y);
