// The menu's update step: keys move the selection, open and close levels, change options, act.
#pragma once

#include <cstdint>

struct MenuSound;

// Action codes of the menu entries.
constexpr int8_t kActionQuit = 5;
constexpr int8_t kActionNo = 6;
constexpr int8_t kActionBack = 8;
constexpr int8_t kActionClassicGame = 9;
constexpr int8_t kActionColourGame = 12;
constexpr int8_t kActionClassicTable = 13;
constexpr int8_t kActionColourTable = 14;

// One update of the Menu state: turns the highlight, then handles Down, Up, Enter, Left, Right
// and Escape, in that order, each from the pending key table.
void updateMenu();

// How the menu plays its sounds; playMenuSound unless a test listens in.
extern void (*menuSoundPlayer)(MenuSound& sound);
