// The fixed menu tree and the three title options it holds.
#pragma once

#include "state/menu_state.h"

#include <cstdint>

// Kinds of menu entries.
constexpr uint8_t kMenuPlain = 'M'; // caption centred; Enter opens the submenu or acts
constexpr uint8_t kMenuValue = 'W'; // caption left, current option right; Left/Right change it

// Most option captions a value entry can have: the title's ten, and the volume's eleven steps.
constexpr int kMaxMenuOptions = 11;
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
    // The source texts of header, caption and options, which the interface's language
    // translates (null for a text shown as it is, such as a key's name).
    const char* sourceHeader = nullptr;
    const char* sourceCaption = nullptr;
    const char* sourceOptions[kMaxMenuOptions] = {};
};

// One level of the tree.
struct MenuList {
    MenuItem* items = nullptr;  // owned array of itemCount entries, top to bottom
    int8_t rememberedIndex = 0; // selection given to the level each time it opens
    int8_t itemCount = 0;
};

// Builds the tree, opens its root and resets the highlight's animation state; no key is waited for.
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

// The entry of the built tree with this action code (the first, looking level by level from the
// root); null when there is none.
MenuItem* menuEntryOfAction(int8_t action);

// The values of the player's own option entries.
constexpr int8_t kVolumeSteps = 11; // 0 %, 10 %, ..., 100 %
constexpr int8_t kLanguageOfDesktop = 0;
constexpr int8_t kLanguageRussianValue = 1;
constexpr int8_t kLanguageEnglishValue = 2;

// Gives every text of the built tree in the interface's language now in use (after the language
// changed), and measures the open level again. Where the menu stands stays as it was.
void translateMenuTree();
