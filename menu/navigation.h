// The menu's update step: keys move the selection, open and close levels, change options, act.
#pragma once

#include "menu/menu_actions.h"

#include <cstdint>

struct MenuSound;

// One update of the Menu state: turns the highlight, then handles Down, Up, Enter, Left, Right
// and Escape, in that order, each from the pending key table.
void updateMenu();

// How the menu plays its sounds; playMenuSound unless a test listens in.
extern void (*menuSoundPlayer)(MenuSound& sound);
