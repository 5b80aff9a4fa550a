/*
 * Holds the menu's position, starting at depth 0 with null lists.
 */
#include "state/menu_state.h"

int8_t menuDepth = 0;
MenuList* menuStack[kMenuStackSize] = {};
int8_t menuSelection[kMenuStackSize] = {};
int8_t menuScrollTop[kMenuStackSize] = {};
int32_t rowWidth = 0;
bool playerOptionsChanged = false;
