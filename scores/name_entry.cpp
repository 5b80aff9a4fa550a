#include "scores/name_entry.h"

#include "game/game_record.h"
#include "platform/virtual_keys.h"
#include "scores/high_scores.h"
#include "state/app_state.h"
#include "state/font.h"
#include "state/key_tables.h"

#include <cstring>

namespace {

// The call that keeps a recorded result on disk at once: the running program's, none in tests.
ResultRecordedHook resultRecordedHook = nullptr;

// Small letters lie this far above their capitals' key codes.
constexpr int kSmallLetterOffset = 32;
// Room for characters in the name, its terminator aside.
constexpr size_t kMaxNameLength = kPlayerNameSize - 1;

// The letter, digit and space keys, and any key the keyboard layout types another letter with (a
// Cyrillic layout's letters, some of them on punctuation keys).
bool isTypingKey(int key) {
    return (key >= kVkA && key <= kVkZ) || (key >= kVk0 && key <= kVk9) || key == kVkSpace ||
           heldKeyLetters[key] != 0;
}

// The one typing key held down, or -1 when none or several are: several wait until all but
// one are released.
int soleHeldTypingKey() {
    int found = -1;
    for (int key = 0; key < kKeyTableSize; ++key) {
        if (!isTypingKey(key) || heldKeyTable[key] == 0) {
            continue;
        }
        if (found >= 0) {
            return -1;
        }
        found = key;
    }
    return found;
}

// The layout's own letter as it typed it (Shift and Caps Lock already applied), or else the key's
// own: a small Latin letter unless Shift is held, the digit or the space.
char typedCharacter(int key) {
    if (heldKeyLetters[key] != 0) {
        return static_cast<char>(heldKeyLetters[key]);
    }
    bool letter = key >= kVkA && key <= kVkZ;
    if (letter && heldKeyTable[kVkShift] == 0) {
        return static_cast<char>(key + kSmallLetterOffset);
    }
    return static_cast<char>(key);
}

// The length check keeps the buffer safe even when the font measures nothing.
void typeCharacter(char* name) {
    int key = soleHeldTypingKey();
    if (key < 0) {
        return;
    }
    takeKeyPress(heldKeyTable, key);
    size_t length = std::strlen(name);
    // A layout's letter the font has no glyph for (ё, і, one the code page lacks) would be an
    // invisible part of the name: it is not typed.
    const char typed = typedCharacter(key);
    const bool drawn =
        heldKeyLetters[key] == 0 || glyphTable.glyphs[static_cast<uint8_t>(typed)].width > 0;
    if (length >= kMaxNameLength || !drawn) {
        return;
    }
    name[length] = typed;
    name[length + 1] = '\0';
    if (textWidth(name) > kMaxNameWidth) {
        name[length] = '\0';
    }
}

// With an empty name the press stays pending.
void eraseCharacter(char* name) {
    size_t length = std::strlen(name);
    if (length == 0 || !takeKeyPress(keyStateTable, kVkBack)) {
        return;
    }
    name[length - 1] = '\0';
}

// Puts the finished game's result into the table of its game type, kept for the saves to add to
// the file as it is then; true when it went in.
bool enterResult(const GameRecord& record) {
    return recordResult(record.modeIndex, record.playerName, record.score);
}

void confirmName(GameRecord& record) {
    if (!takeKeyPress(keyStateTable, kVkReturn)) {
        return;
    }
    // The results screen opens without a marked row; the call after a result that entered may
    // have the first press mark the result's.
    resultsMarkedRow = kNoMarkedRow;
    resultsFirstMarkedRow = 0;
    if (enterResult(record) && resultRecordedHook != nullptr) {
        resultRecordedHook();
    }
    resultsTableType = static_cast<uint8_t>(record.modeIndex);
    record.gameOver = 0;
    gameResumable = 0;
    appState = kAppResults;
}

// Bytes after the terminator are left as they were.
void copyName(char* to, const char* from) {
    size_t length = strnlen(from, kHighScoreNameSize - 1);
    std::memcpy(to, from, length);
    to[length] = '\0';
}

} // namespace

void setResultRecordedHook(ResultRecordedHook hook) {
    resultRecordedHook = hook;
}

bool recordPendingResult(GameRecord* record) {
    if (record == nullptr || record->gameOver == 0) {
        return false;
    }
    record->gameOver = 0;
    gameResumable = 0;
    return enterResult(*record);
}

void updateNameEntry(GameRecord& record) {
    typeCharacter(record.playerName);
    eraseCharacter(record.playerName);
    confirmName(record);
}

bool insertResult(HighScoreTable& table, const char* name, int32_t score) {
    constexpr int last = kHighScoreRows - 1;
    if (score <= table[last].score) {
        return false;
    }
    int p = last;
    while (p > 0 && table[p - 1].score < score) {
        --p;
    }
    for (int r = last - 1; r >= p; --r) {
        copyName(table[r + 1].name, table[r].name);
        table[r + 1].score = table[r].score;
    }
    copyName(table[p].name, name);
    table[p].score = score;
    return true;
}
