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
