/*
 * Places a menu level's rows and finds the entry under a point. menuLayout gives the y of the row
 * at the scroll top, menuEntryY steps down from it, and entryAtPoint tests those same rows for the
 * level open in the shared menu state.
 */
#include "menu/menu_layout.h"

#include "menu/menu_tree.h"
#include "state/font.h"
#include "state/menu_state.h"

namespace {

// A level longer than the screen shows starts at kLongLevelTop; a short one is centred around
// y 235.
constexpr int32_t kLongLevelTop = 340;
constexpr int32_t kShortLevelBase = 220;
constexpr int32_t kShortLevelRise = 15;

} // namespace

MenuLayout menuLayout(int itemCount, int top) {
    MenuLayout layout;
    if (itemCount > kMenuVisibleRows) {
        layout.firstY = kLongLevelTop;
        layout.up = top > 0 ? ArrowState::Open : ArrowState::Stopped;
        // Closes once top reaches itemCount - kMenuVisibleRows, when the last entry is showing.
        layout.down = top < itemCount - kMenuVisibleRows ? ArrowState::Open : ArrowState::Stopped;
    } else {
        // Three entries start at 220 + 45 = 265; top plays no part here.
        layout.firstY = kShortLevelBase + kShortLevelRise * itemCount;
    }
    return layout;
}

int32_t menuEntryY(const MenuLayout& layout, int index, int top) {
    return layout.firstY - kMenuRowStep * (index - top);
}

int32_t halfOf(int32_t width) {
    return (width - width % 2) / 2;
}

int32_t highlightWidth(const MenuItem& item) {
    // Value entries share rowWidth, so it must be measured for the open level beforehand.
    return item.kind == kMenuValue ? rowWidth : textWidth(item.caption);
}

int entryAtPoint(int32_t x, int32_t y) {
    if (menuDepth < 0 || menuDepth >= kMenuStackSize) {
        return -1;
    }
    const MenuList* list = menuStack[menuDepth];
    if (list == nullptr || list->items == nullptr) {
        return -1;
    }
    const int top = menuScrollTop[menuDepth];
    const MenuLayout layout = menuLayout(list->itemCount, top);
    for (int i = top; i < list->itemCount && i < top + kMenuVisibleRows; ++i) {
        const int32_t row = menuEntryY(layout, i, top);
        const int32_t half = halfOf(highlightWidth(list->items[i]));
        // The lower and left bounds are inclusive, the others exclusive; -1 means no row was hit.
        if (y >= row - kHighlightBelow && y < row + kHighlightAbove &&
            x >= kMenuCentreX - kHighlightInset - half &&
            x < kMenuCentreX + half + kHighlightInset) {
            return i;
        }
    }
    return -1;
}
