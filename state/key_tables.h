// The two keyboard tables the window procedure fills and the menu, game and screens read.
#pragma once

#include <bitset>
#include <cstdint>

// Size of each table: one entry per virtual-key code.
constexpr int kKeyTableSize = 256;

// 1 from a key-down until its key-up, or until a consumer acting once per press clears it.
extern uint8_t keyStateTable[kKeyTableSize];
// The same updates as keyStateTable, for the second group of consumers (name entry, F1).
extern uint8_t heldKeyTable[kKeyTableSize];
// Beside heldKeyTable: the letter the keyboard layout typed with each key that is down, when that
// is not a Latin letter (its Windows-1251 byte, 0x98 for one the code page lacks); 0 for a key
// that types a Latin letter or none, and for every key that is up.
extern uint8_t heldKeyLetters[kKeyTableSize];

// The keys beyond those the game always reads (platform/key_names.h) reach the tables only while
// they are set here: the keys the player gave the game's moves, and every one a move may have
// while the controls menu waits for a key. None to start with.
extern std::bitset<kKeyTableSize> extraKeysRead;

// The last key-down message recorded, and how many there have been: for the one consumer that
// waits for whichever key comes next (the controls menu).
extern uint8_t lastKeyDown;
extern uint32_t keyDownCount;

// Records a key-down message in both tables, with the letter the layout typed with it.
void recordKeyDown(uint8_t key, uint8_t letter = 0);
// Records a key-up message in both tables.
void recordKeyUp(uint8_t key);
// Sets every entry of the tables to 0.
void clearKeyTables();
// Takes a press of `key` from `table` (keyStateTable or heldKeyTable), as a consumer that acts
// once per press does: true when the entry was set, and the entry reads 0 afterwards. A code
// outside the table is never pressed.
bool takeKeyPress(uint8_t (&table)[kKeyTableSize], int32_t key);
