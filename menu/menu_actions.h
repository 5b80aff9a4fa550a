// The action codes of the menu's entries.
#pragma once

#include <cstdint>

constexpr int8_t kActionQuit = 5;
constexpr int8_t kActionNo = 6;
constexpr int8_t kActionBack = 8;
constexpr int8_t kActionClassicGame = 9;
constexpr int8_t kActionColourGame = 12;
constexpr int8_t kActionClassicTable = 13;
constexpr int8_t kActionColourTable = 14;
// The player's own options, after the title's three (7, 10 and 11).
constexpr int8_t kActionControls = 15;
constexpr int8_t kActionGameSounds = 16;
constexpr int8_t kActionVolume = 17;
constexpr int8_t kActionColourMarks = 18;
constexpr int8_t kActionLanguage = 19;
// The controls menu: each move's key is given by the entry of code kActionBindLeft + the move
// (left, right, rotate, down, pause), and the last entry gives them all their own again.
constexpr int8_t kActionBindLeft = 20;
constexpr int8_t kActionBindRight = 21;
constexpr int8_t kActionBindRotate = 22;
constexpr int8_t kActionBindDown = 23;
constexpr int8_t kActionBindPause = 24;
constexpr int8_t kActionDefaultKeys = 25;
