/*
 * Translates between key codes and the names settings use, in both directions, from one set of
 * constant tables. Keys whose codes follow one another are stored as runs, a first code plus a
 * list of names, and the rest as single code and name pairs. Both lookups search the runs first
 * and then the pairs, and the yes-or-no check is built on the code lookup, so the three cannot
 * disagree about which keys exist. The pad twin mapping stands apart and uses none of the tables.
 */
#include "platform/key_names.h"

#include "platform/virtual_keys.h"

#include <array>
#include <cctype>
#include <iterator>

namespace {

// Codes of the keys beyond those the game always reads, numbered as Windows numbers them.
constexpr uint8_t kVkTab = 0x09;
constexpr uint8_t kVkControl = 0x11;
constexpr uint8_t kVkPageUp = 0x21;
constexpr uint8_t kVkPageDown = 0x22;
constexpr uint8_t kVkEnd = 0x23;
constexpr uint8_t kVkHome = 0x24;
constexpr uint8_t kVkInsert = 0x2D;
constexpr uint8_t kVkDelete = 0x2E;
constexpr uint8_t kVkNumpad0 = 0x60;
constexpr uint8_t kVkMultiply = 0x6A;
constexpr uint8_t kVkAdd = 0x6B;
constexpr uint8_t kVkSubtract = 0x6D;
constexpr uint8_t kVkDecimal = 0x6E;
constexpr uint8_t kVkDivide = 0x6F;
constexpr uint8_t kVkF2 = 0x71;
constexpr uint8_t kVkF11 = 0x7A;
constexpr uint8_t kVkF12 = 0x7B;

// One key a move may be given: its code in the key tables and its name.
struct BindableKey {
    uint8_t code;
    const char* name;
};

// Order matters where a code appears twice: Shift and Ctrl each have a left and a right name for
// one code. Either name finds the code, but the code gives back the first row, so "Right Shift"
// comes back as "Left Shift".
constexpr BindableKey kNamedKeys[] = {
    {kVkLeft, "Left"},
    {kVkRight, "Right"},
    {kVkUp, "Up"},
    {kVkDown, "Down"},
    {kVkSpace, "Space"},
    {kVkReturn, "Return"},
    {kVkEscape, "Escape"},
    {kVkBack, "Backspace"},
    {kVkTab, "Tab"},
    {kVkShift, "Left Shift"},
    {kVkShift, "Right Shift"},
    {kVkControl, "Left Ctrl"},
    {kVkControl, "Right Ctrl"},
    {kVkInsert, "Insert"},
    {kVkDelete, "Delete"},
    {kVkHome, "Home"},
    {kVkEnd, "End"},
    {kVkPageUp, "PageUp"},
    {kVkPageDown, "PageDown"},
    {kVkMultiply, "Keypad *"},
    {kVkAdd, "Keypad +"},
    {kVkSubtract, "Keypad -"},
    {kVkDecimal, "Keypad ."},
    {kVkDivide, "Keypad /"},
    {kVkF11, "F11"},
    {kVkF12, "F12"},
    {kVkOem1, ";"},
    {kVkOemPlus, "="},
    {kVkOemComma, ","},
    {kVkOemMinus, "-"},
    {kVkOemPeriod, "."},
    {kVkOem2, "/"},
    {kVkOem3, "`"},
    {kVkOem4, "["},
    {kVkOem5, "\\"},
    {kVkOem6, "]"},
    {kVkOem7, "'"},
};

// The names of the keys in runs of codes: letters, digits, keypad digits, F2 to F9.
constexpr const char* kLetterNames[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                        "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                        "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr const char* kDigitNames[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr const char* kKeypadDigitNames[] = {"Keypad 0", "Keypad 1", "Keypad 2", "Keypad 3",
                                             "Keypad 4", "Keypad 5", "Keypad 6", "Keypad 7",
                                             "Keypad 8", "Keypad 9"};
constexpr const char* kFunctionNames[] = {"F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9"};

// The name at index i belongs to code first + i, so names must stand in code order without gaps.
struct CodeRun {
    uint8_t first;
    const char* const* names;
    int count;
};
constexpr CodeRun kRuns[] = {
    {kVkA, kLetterNames, static_cast<int>(std::size(kLetterNames))},
    {kVk0, kDigitNames, static_cast<int>(std::size(kDigitNames))},
    {kVkNumpad0, kKeypadDigitNames, static_cast<int>(std::size(kKeypadDigitNames))},
    {kVkF2, kFunctionNames, static_cast<int>(std::size(kFunctionNames))},
};

// Equal only when both texts end together, so "Page" does not match "PageUp". The casts matter
// because tolower is undefined for negative char values.
bool sameName(std::string_view a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return i == a.size() && b[i] == '\0';
}

} // namespace

uint8_t padTwinOf(uint8_t key) {
    switch (key) {
    case kVkUp:
        return kVkPadUp;
    case kVkDown:
        return kVkPadDown;
    case kVkLeft:
        return kVkPadLeft;
    case kVkRight:
        return kVkPadRight;
    case kVkEscape:
        return kVkPadPause;
    default:
        return 0;
    }
}

// The position in a run gives the code: "f5" matches index 3 of the function keys, so 0x71 + 3 =
// 0x74. An empty name matches nothing.
std::optional<uint8_t> bindableKeyNamed(std::string_view name) {
    for (const CodeRun& run : kRuns) {
        for (int i = 0; i < run.count; ++i) {
            if (sameName(name, run.names[i])) {
                return static_cast<uint8_t>(run.first + i);
            }
        }
    }
    for (const BindableKey& key : kNamedKeys) {
        if (sameName(name, key.name)) {
            return key.code;
        }
    }
    return std::nullopt;
}

// For 0x65 the keypad run gives index 0x65 - 0x60 = 5, "Keypad 5". The result points to a string
// literal, so callers must not free it.
const char* nameOfBindableKey(uint8_t code) {
    for (const CodeRun& run : kRuns) {
        if (code >= run.first && code < run.first + run.count) {
            return run.names[code - run.first];
        }
    }
    for (const BindableKey& key : kNamedKeys) {
        if (key.code == code) {
            return key.name;
        }
    }
    return nullptr;
}

bool isBindableKey(uint8_t code) {
    return nameOfBindableKey(code) != nullptr;
}
