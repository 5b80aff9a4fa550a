// The keys a player may give the game's moves, each with its code and the name settings use.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The game's pad codes: a game controller's directions and its pause buttons, sent beside the
// arrows and Escape they also are, so that a game whose moves were given other keys still plays
// from the pad (Windows numbers them so too).
constexpr uint8_t kVkPadUp = 0xCB;
constexpr uint8_t kVkPadDown = 0xCC;
constexpr uint8_t kVkPadLeft = 0xCD;
constexpr uint8_t kVkPadRight = 0xCE;
constexpr uint8_t kVkPadPause = 0xCF;

// The pad code sent beside a key (0 for a key no pad sends).
uint8_t padTwinOf(uint8_t key);

// The keys a move may be given have the names SDL gives them, which a settings file holds ("A",
// "Space", "Left", "Keypad 8", "Left Shift"...).

// The code of a key named as SDL names it, whatever its letters' case; nothing for a name of no
// key a move may have: F1 (the full-screen switch), F10 and Alt (the desktop's), and any name of
// no key.
std::optional<uint8_t> bindableKeyNamed(std::string_view name);

// The name of a key a move may have, or null for a code of no such key.
const char* nameOfBindableKey(uint8_t code);

// Whether a move may have the key: one of the table's.
bool isBindableKey(uint8_t code);
