// The fixed menu tree and the three title options it holds.
#pragma once

#include "state/menu_state.h"

#include <cstdint>

// Kinds of menu entries.
constexpr uint8_t kMenuPlain = 'M'; // caption centred; Enter opens the submenu or acts
constexpr uint8_t kMenuValue = 'W'; // caption left, current option right; Left/Right change it

// Most option captions a value entry can have.
constexpr int kMaxMenuOptions = 10;
struct MenuList;

// One entry of a level.
struct MenuItem {
    uint8_t kind = kMenuPlain;
    const char* header = nullptr; // drawn above this entry's submenu while it is open; "" = none
    int8_t action = 0;            // action code, used when there is no submenu
    const char* caption = nullptr;
    int8_t value = 0;       // index of the current option (value entries)
    int8_t optionCount = 0; // 0 for plain entries
    const char* options[kMaxMenuOptions] = {};
    MenuList* submenu = nullptr; // owned; opened by Enter
};

// One level of the tree.
struct MenuList {
    MenuItem* items = nullptr;  // owned array of itemCount entries, top to bottom
    int8_t rememberedIndex = 0; // selection given to the level each time it opens
    int8_t itemCount = 0;
};

// Builds the tree, opens its root and resets the highlight's animation state.
void buildMenuTree();

// Width in font pixels of the level menuStack[menuDepth]: its widest entry, a value entry
// counting caption + 20 + its widest option caption.
int32_t measureMenuLevel();

// Releases a level and everything below it; a null list is ignored.
void releaseMenuList(MenuList* list);

// Indices of the title options among the Options list's value entries.
constexpr int kTitleQualityOption = 0;   // 0..3: no filter, blur, double blur, 3D blur
constexpr int kTitleWaveSpeedOption = 1; // 0..3: off, slow, medium, fast
constexpr int kTitleRefreshOption = 2;   // 0..6: 0 Hz tint, 0 Hz, 5, 10, 25, 50, 100 Hz

// The Options list's value entry for a title option (index above); null before the tree is
// built. The title reads and, for its single flat render, briefly changes these values.
MenuItem* titleOptionEntry(int index);
