// Key codes of the game's messages and key tables, in Windows virtual-key numbering.
#pragma once

#include <cstdint>

constexpr uint8_t kVkBack = 8;
constexpr uint8_t kVkReturn = 13;
constexpr uint8_t kVkShift = 16;
constexpr uint8_t kVkEscape = 27;
constexpr uint8_t kVkSpace = 32;
constexpr uint8_t kVkLeft = 37;
constexpr uint8_t kVkUp = 38;
constexpr uint8_t kVkRight = 39;
constexpr uint8_t kVkDown = 40;
constexpr uint8_t kVk0 = 48; // top-row digits 48..57
constexpr uint8_t kVk9 = 57;
constexpr uint8_t kVkA = 65; // letters 65..90
constexpr uint8_t kVkZ = 90;
constexpr uint8_t kVkF1 = 112;
// The punctuation keys of a US keyboard, where Cyrillic layouts put letters (х ъ ж э б ю ё...).
// Only a key that types a letter there reaches the tables.
constexpr uint8_t kVkOem1 = 0xBA;      // ; :
constexpr uint8_t kVkOemPlus = 0xBB;   // = +
constexpr uint8_t kVkOemComma = 0xBC;  // , <
constexpr uint8_t kVkOemMinus = 0xBD;  // - _
constexpr uint8_t kVkOemPeriod = 0xBE; // . >
constexpr uint8_t kVkOem2 = 0xBF;      // / ?
constexpr uint8_t kVkOem3 = 0xC0;      // ` ~
constexpr uint8_t kVkOem4 = 0xDB;      // [ {
constexpr uint8_t kVkOem5 = 0xDC;      // \ |
constexpr uint8_t kVkOem6 = 0xDD;      // ] }
constexpr uint8_t kVkOem7 = 0xDE;      // ' "
constexpr uint8_t kVkOem102 = 0xE2;    // the key between the left Shift and Z
