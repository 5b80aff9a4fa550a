/*
 * Key messages fill both tables, and takeKeyPress clears an entry in just the table it is given,
 * so the other table's consumers still see that press.
 */
#include "state/key_tables.h"

#include <cstring>

uint8_t keyStateTable[kKeyTableSize];
uint8_t heldKeyTable[kKeyTableSize];
uint8_t heldKeyLetters[kKeyTableSize];
std::bitset<kKeyTableSize> extraKeysRead;
uint8_t lastKeyDown = 0;
uint32_t keyDownCount = 0;

void recordKeyDown(uint8_t key, uint8_t letter) {
    keyStateTable[key] = 1;
    heldKeyTable[key] = 1;
    heldKeyLetters[key] = letter;
    lastKeyDown = key;
    ++keyDownCount;
}

void recordKeyUp(uint8_t key) {
    keyStateTable[key] = 0;
    heldKeyTable[key] = 0;
    heldKeyLetters[key] = 0;
}

bool takeKeyPress(uint8_t (&table)[kKeyTableSize], int32_t key) {
    // The range test comes first, so -1 or 256 never indexes the table.
    if (key < 0 || key >= kKeyTableSize || table[key] == 0) {
        return false;
    }
    table[key] = 0;
    return true;
}

// keyDownCount and lastKeyDown keep their values.
void clearKeyTables() {
    std::memset(keyStateTable, 0, sizeof keyStateTable);
    std::memset(heldKeyTable, 0, sizeof heldKeyTable);
    std::memset(heldKeyLetters, 0, sizeof heldKeyLetters);
}
