// Keys as SDL delivers them, through the message queue and the real window procedure into the
// two key tables: which code each key reaches the tables as, and which keys never do.
#include "platform/events.h"
#include "state/key_tables.h"
#include "tests/platform/sdl_boundary.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

constexpr int kNone = -1;

// Codes the key tables are indexed by, written out as the numbers the game's platform uses.
constexpr int kBack = 8, kReturn = 13, kShift = 16, kEscape = 27, kSpace = 32;
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kF1 = 112;

struct KeyCase {
    const char* name;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    Uint16 mod;
    int expected; // the table entry the key sets, or kNone
};

void PrintTo(const KeyCase& key, std::ostream* out) {
    *out << key.name;
}

// Every key the game reads, and keys that must not reach the tables.
const KeyCase kKeyCases[] = {
    {"Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, kUp},
    {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, kDown},
    {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, kLeft},
    {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, kRight},
    {"UpWithNumLock", SDLK_UP, SDL_SCANCODE_UP, KMOD_NUM, kUp},
    {"CtrlLeft", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL, kLeft},
    // The keypad without NumLock is the cursor block.
    {"Keypad8", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, kUp},
    {"Keypad2", SDLK_KP_2, SDL_SCANCODE_KP_2, KMOD_NONE, kDown},
    {"Keypad4", SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NONE, kLeft},
    {"Keypad6", SDLK_KP_6, SDL_SCANCODE_KP_6, KMOD_NONE, kRight},
    {"Keypad8Shift", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_LSHIFT, kUp},
    // Keypad keys the game reads nowhere: Insert, Clear, Home, PgDn, Delete.
    {"Keypad0", SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NONE, kNone},
    {"Keypad5", SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NONE, kNone},
    {"Keypad7", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NONE, kNone},
    {"Keypad3", SDLK_KP_3, SDL_SCANCODE_KP_3, KMOD_NONE, kNone},
    {"KeypadPeriod", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, kNone},
    // With NumLock on the keypad gives keypad digits: neither arrows nor the top-row digits.
    {"Keypad8NumLock", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, kNone},
    {"Keypad2NumLock", SDLK_KP_2, SDL_SCANCODE_KP_2, KMOD_NUM, kNone},
    {"Keypad4NumLock", SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NUM, kNone},
    {"Keypad6NumLock", SDLK_KP_6, SDL_SCANCODE_KP_6, KMOD_NUM, kNone},
    {"Keypad0NumLock", SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NUM, kNone},
    {"Keypad9NumLock", SDLK_KP_9, SDL_SCANCODE_KP_9, KMOD_NUM, kNone},
    // Shift over a NumLock keypad gives the cursor keys for as long as it is held.
    {"Keypad8NumLockShift", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM | KMOD_LSHIFT, kUp},
    {"Keypad4NumLockRightShift", SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NUM | KMOD_RSHIFT, kLeft},
    {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, kReturn},
    {"KeypadEnter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, kReturn},
    {"KeypadEnterNumLock", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, kReturn},
    {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, kEscape},
    {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, kF1},
    {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, kBack},
    {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, kSpace},
    {"LeftShift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, kShift},
    {"RightShift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT, kShift},
    {"LetterA", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, 65},
    {"LetterZ", SDLK_z, SDL_SCANCODE_Z, KMOD_NONE, 90},
    {"LetterQShifted", SDLK_q, SDL_SCANCODE_Q, KMOD_LSHIFT, 81},
    {"LetterMCapsLock", SDLK_m, SDL_SCANCODE_M, KMOD_CAPS, 77},
    // A Russian layout: the key of 'ф' is the A key.
    {"CyrillicEf", 0x0444, SDL_SCANCODE_A, KMOD_NONE, 65},
    {"Digit0", SDLK_0, SDL_SCANCODE_0, KMOD_NONE, 48},
    {"Digit5", SDLK_5, SDL_SCANCODE_5, KMOD_NONE, 53},
    {"Digit9", SDLK_9, SDL_SCANCODE_9, KMOD_NONE, 57},
    // A French layout: the top row types '&' and 'à' unshifted, but the keys are still 1 and 0.
    {"AzertyDigit1", SDLK_AMPERSAND, SDL_SCANCODE_1, KMOD_NONE, 49},
    {"AzertyDigit0", 0x00E0, SDL_SCANCODE_0, KMOD_NONE, 48},
    // System keys: Alt held, Alt itself, F10.
    {"AltLeft", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LALT, kNone},
    {"AltA", SDLK_a, SDL_SCANCODE_A, KMOD_LALT, kNone},
    {"RightAltDigit", SDLK_1, SDL_SCANCODE_1, KMOD_RALT, kNone},
    {"AltEnter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, kNone},
    {"AltF1", SDLK_F1, SDL_SCANCODE_F1, KMOD_LALT, kNone},
    {"AltKeypad8", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_RALT, kNone},
    {"LeftAlt", SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, kNone},
    {"RightAlt", SDLK_RALT, SDL_SCANCODE_RALT, KMOD_RALT, kNone},
    {"F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, kNone},
    // Keys the game reads nowhere.
    {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, kNone},
    {"F2", SDLK_F2, SDL_SCANCODE_F2, KMOD_NONE, kNone},
    {"LeftCtrl", SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL, kNone},
    {"Home", SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, kNone},
    {"KeypadPlus", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NONE, kNone},
    {"Unknown", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, KMOD_NONE, kNone},
};

// The entries of both tables that are set, as "K:index" and "H:index" for readable failures.
std::string setEntries() {
    std::string set;
    for (int i = 0; i < kKeyTableSize; ++i) {
        if (keyStateTable[i] != 0) {
            set += " K:" + std::to_string(i) + "=" + std::to_string(keyStateTable[i]);
        }
        if (heldKeyTable[i] != 0) {
            set += " H:" + std::to_string(i) + "=" + std::to_string(heldKeyTable[i]);
        }
    }
    return set;
}

std::string onlyEntry(int key) {
    if (key == kNone) {
        return "";
    }
    return " K:" + std::to_string(key) + "=1 H:" + std::to_string(key) + "=1";
}

class SdlKeys : public SdlBoundaryTest, public ::testing::WithParamInterface<KeyCase> {};

class SdlKeySequences : public SdlBoundaryTest {
  protected:
    void down(SDL_Keycode sym, SDL_Scancode code, Uint16 mod, bool repeat = false) {
        pushKey(SDL_KEYDOWN, sym, code, mod, repeat);
        deliverWaitingMessages();
    }
    void up(SDL_Keycode sym, SDL_Scancode code, Uint16 mod) {
        pushKey(SDL_KEYUP, sym, code, mod);
        deliverWaitingMessages();
    }
};

} // namespace

// Key-down sets exactly the key's entry in both tables (or none); its key-up clears it again.
TEST_P(SdlKeys, ReachTheTablesAsTheirCode) {
    const KeyCase& key = GetParam();
    pushKey(SDL_KEYDOWN, key.sym, key.scancode, key.mod);
    deliverWaitingMessages();
    EXPECT_EQ(setEntries(), onlyEntry(key.expected)) << "after key-down";
    pushKey(SDL_KEYUP, key.sym, key.scancode, key.mod);
    deliverWaitingMessages();
    EXPECT_EQ(setEntries(), "") << "after key-up";
}

INSTANTIATE_TEST_SUITE_P(EveryKey, SdlKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A key comes up as the code it went down as, whatever NumLock, Shift or Alt say by then: a
// held key never stays down in the tables.
TEST_F(SdlKeySequences, AKeyComesUpAsItWentDown) {
    down(SDLK_KP_2, SDL_SCANCODE_KP_2, KMOD_NONE);
    ASSERT_EQ(setEntries(), onlyEntry(kDown));
    up(SDLK_KP_2, SDL_SCANCODE_KP_2, KMOD_NUM); // NumLock switched on while the key was held
    EXPECT_EQ(setEntries(), "");

    down(SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NUM | KMOD_LSHIFT);
    ASSERT_EQ(setEntries(), onlyEntry(kLeft));
    up(SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NUM); // Shift let go first
    EXPECT_EQ(setEntries(), "");

    down(SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE);
    down(SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT);
    up(SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_LALT); // released with Alt held
    EXPECT_EQ(setEntries(), "");
    up(SDLK_LALT, SDL_SCANCODE_LALT, KMOD_NONE);
}

// Auto-repeat sets the entry again after a once-per-press consumer cleared it, still as the code
// the key went down as; a key pressed with Alt joins once Alt is let go.
TEST_F(SdlKeySequences, AutoRepeatPressesAgainAsTheSameCode) {
    down(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE);
    keyStateTable[kUp] = 0; // the menu took the press
    down(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, true);
    EXPECT_EQ(setEntries(), onlyEntry(kUp));
    up(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM);
    EXPECT_EQ(setEntries(), "");

    down(SDLK_a, SDL_SCANCODE_A, KMOD_LALT);
    EXPECT_EQ(setEntries(), "");
    down(SDLK_a, SDL_SCANCODE_A, KMOD_NONE, true);
    EXPECT_EQ(setEntries(), onlyEntry(65));
    up(SDLK_a, SDL_SCANCODE_A, KMOD_NONE);
    EXPECT_EQ(setEntries(), "");
}

// Two keys of one code (the arrow and its keypad twin): the entry stays set until both are up.
TEST_F(SdlKeySequences, TwoKeysOfOneCodeHoldItUntilBothAreUp) {
    down(SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE);
    down(SDLK_KP_2, SDL_SCANCODE_KP_2, KMOD_NONE);
    up(SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE);
    EXPECT_EQ(setEntries(), onlyEntry(kDown));
    up(SDLK_KP_2, SDL_SCANCODE_KP_2, KMOD_NONE);
    EXPECT_EQ(setEntries(), "");
}

// The messages themselves: one key-down per press or repeat, one key-up per release.
TEST_F(SdlKeySequences, EachPressIsOneMessage) {
    pushKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE);
    pushKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, true);
    pushKey(SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE);
    pushKey(SDL_KEYUP, SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE);
    pushKey(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE);
    std::vector<Message> taken = deliverWaitingMessages();
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].kind, MessageKind::KeyDown);
    EXPECT_EQ(taken[0].key, kReturn);
    EXPECT_EQ(taken[1].kind, MessageKind::KeyDown);
    EXPECT_EQ(taken[1].key, kReturn);
    EXPECT_EQ(taken[2].kind, MessageKind::KeyUp);
    EXPECT_EQ(taken[2].key, kReturn);
}

// Losing the focus lets go of every held key (no key-up would reach a window without it).
TEST_F(SdlKeySequences, LosingTheFocusLetsGoOfHeldKeys) {
    down(SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE);
    down(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, windowId_);
    deliverWaitingMessages();
    EXPECT_EQ(setEntries(), "");
    // The key-ups SDL sends after the focus went change nothing more.
    up(SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE);
    EXPECT_EQ(setEntries(), "");
}

// A key event whose scancode lies beyond SDL's table (a pushed or garbled event; still a value
// the scancode type can hold) is read by its symbol alone, and comes up again.
TEST_F(SdlKeySequences, AScancodeOutOfRangeIsReadByItsSymbol) {
    for (int code : {int{SDL_NUM_SCANCODES}, 1000, 1023}) {
        SCOPED_TRACE(code);
        down(SDLK_UP, static_cast<SDL_Scancode>(code), KMOD_NONE);
        EXPECT_EQ(setEntries(), onlyEntry(kUp));
        up(SDLK_UP, static_cast<SDL_Scancode>(code), KMOD_NONE);
        EXPECT_EQ(setEntries(), "");
    }
}

namespace {

// A key as a keyboard layout sends it: the key-down, the text it types right behind, the key-up.
struct TypedCase {
    const char* name;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    Uint16 mod;
    const char* text;
    int expected; // the table entry the key sets, or kNone
    int letter;   // the letter it carries: a Windows-1251 byte, 0x98 for one the code page lacks
};

void PrintTo(const TypedCase& key, std::ostream* out) {
    *out << key.name;
}

constexpr int kUnassigned = 0x98;
constexpr int kOemSemicolon = 0xBA, kOemComma = 0xBC, kOemPeriod = 0xBE, kOemGrave = 0xC0;
constexpr int kOemLeftBracket = 0xDB, kOemRightBracket = 0xDD, kOemApostrophe = 0xDE;

const TypedCase kTypedCases[] = {
    // A Russian layout: the letters of the letter keys, Shift and Caps Lock as the layout gives.
    {"RussianEf", 0x0444, SDL_SCANCODE_A, KMOD_NONE, "ф", 65, 0xF4},
    {"RussianEfShifted", 0x0444, SDL_SCANCODE_A, KMOD_LSHIFT, "Ф", 65, 0xD4},
    {"RussianEfCapsLock", 0x0444, SDL_SCANCODE_A, KMOD_CAPS, "Ф", 65, 0xD4},
    {"RussianEfShiftOverCapsLock", 0x0444, SDL_SCANCODE_A, KMOD_CAPS | KMOD_RSHIFT, "ф", 65, 0xF4},
    {"RussianYa", 0x044F, SDL_SCANCODE_Z, KMOD_NONE, "я", 90, 0xFF},
    // A layout group switched to Russian after start: SDL's symbol is still the Latin one.
    {"SwitchedGroupEf", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, "ф", 65, 0xF4},
    // The Russian letters on punctuation keys reach the tables as those keys.
    {"RussianKhaOnBracket", 0x0445, SDL_SCANCODE_LEFTBRACKET, KMOD_NONE, "х", kOemLeftBracket,
     0xF5},
    {"RussianHardSignOnBracket", 0x044A, SDL_SCANCODE_RIGHTBRACKET, KMOD_NONE, "ъ",
     kOemRightBracket, 0xFA},
    {"RussianZheOnSemicolon", 0x0436, SDL_SCANCODE_SEMICOLON, KMOD_NONE, "ж", kOemSemicolon, 0xE6},
    {"RussianEOnApostrophe", 0x044D, SDL_SCANCODE_APOSTROPHE, KMOD_NONE, "э", kOemApostrophe, 0xFD},
    {"RussianBeOnComma", 0x0431, SDL_SCANCODE_COMMA, KMOD_NONE, "б", kOemComma, 0xE1},
    {"RussianYuOnPeriod", 0x044E, SDL_SCANCODE_PERIOD, KMOD_SHIFT, "Ю", kOemPeriod, 0xDE},
    {"RussianYoOnGrave", 0x0451, SDL_SCANCODE_GRAVE, KMOD_NONE, "ё", kOemGrave, 0xB8},
    // Ukrainian and Bulgarian letters; a Greek one the code page lacks.
    {"UkrainianI", 0x0456, SDL_SCANCODE_S, KMOD_NONE, "і", 83, 0xB3},
    {"BulgarianSht", 0x0449, SDL_SCANCODE_LEFTBRACKET, KMOD_NONE, "щ", kOemLeftBracket, 0xF9},
    {"GreekAlpha", 0x03B1, SDL_SCANCODE_A, KMOD_NONE, "α", 65, kUnassigned},
    // Latin letters keep their own way (their code, Shift from the table): no letter.
    {"LatinA", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, "a", 65, 0},
    {"LatinShiftedQ", SDLK_q, SDL_SCANCODE_Q, KMOD_LSHIFT, "Q", 81, 0},
    {"LatinCapsLockM", SDLK_m, SDL_SCANCODE_M, KMOD_CAPS, "M", 77, 0},
    {"LatinLayoutOfAGroupSwitchedBack", 0x0444, SDL_SCANCODE_A, KMOD_NONE, "a", 65, 0},
    // Punctuation typing punctuation, and digit keys whatever they type, stay as they were.
    {"UsBracket", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KMOD_NONE, "[", kNone, 0},
    {"UsComma", SDLK_COMMA, SDL_SCANCODE_COMMA, KMOD_NONE, ",", kNone, 0},
    {"AzertyDigit2", 0x00E9, SDL_SCANCODE_2, KMOD_NONE, "é", 50, 0},
    {"AzertyDigit1", SDLK_AMPERSAND, SDL_SCANCODE_1, KMOD_NONE, "&", 49, 0},
    // A German letter the code page lacks, on a punctuation key.
    {"GermanUmlautOnBracket", 0x00FC, SDL_SCANCODE_LEFTBRACKET, KMOD_NONE, "ü", kOemLeftBracket,
     kUnassigned},
    // System keys stay out, letter or not.
    {"AltEf", 0x0444, SDL_SCANCODE_A, KMOD_LALT, "ф", kNone, 0},
    {"AltKha", 0x0445, SDL_SCANCODE_LEFTBRACKET, KMOD_LALT, "х", kNone, 0},
    // More than one character (a compose sequence) is no single letter.
    {"TwoCharacters", 0x0444, SDL_SCANCODE_A, KMOD_NONE, "фы", 65, 0},
};

class SdlTypedKeys : public SdlBoundaryTest, public ::testing::WithParamInterface<TypedCase> {};

std::string lettersSet() {
    std::string set;
    for (int i = 0; i < kKeyTableSize; ++i) {
        if (heldKeyLetters[i] != 0) {
            set += " L:" + std::to_string(i) + "=" + std::to_string(heldKeyLetters[i]);
        }
    }
    return set;
}

std::string onlyLetter(int key, int letter) {
    if (key == kNone || letter == 0) {
        return "";
    }
    return " L:" + std::to_string(key) + "=" + std::to_string(letter);
}

} // namespace

// The key reaches the tables as its code with the letter it typed, in one message, and its
// key-up clears both again.
TEST_P(SdlTypedKeys, CarryTheLetterTheLayoutTypes) {
    const TypedCase& key = GetParam();
    pushKey(SDL_KEYDOWN, key.sym, key.scancode, key.mod);
    pushText(key.text);
    const std::vector<Message> taken = deliverWaitingMessages();
    EXPECT_EQ(setEntries(), onlyEntry(key.expected)) << "after key-down";
    EXPECT_EQ(lettersSet(), onlyLetter(key.expected, key.letter));
    EXPECT_EQ(taken.size(), key.expected == kNone ? 0u : 1u);
    pushKey(SDL_KEYUP, key.sym, key.scancode, key.mod);
    deliverWaitingMessages();
    EXPECT_EQ(setEntries(), "") << "after key-up";
    EXPECT_EQ(lettersSet(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, SdlTypedKeys, ::testing::ValuesIn(kTypedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each repeat carries the letter again; the text of a key-down belongs to that key alone; text
// with no key-down in front (an input method's late commit) types nothing.
TEST_F(SdlKeySequences, EachPressAndRepeatCarriesItsOwnLetter) {
    down(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    pushKey(SDL_KEYDOWN, SDLK_b, SDL_SCANCODE_B, KMOD_LSHIFT);
    pushText("И");
    deliverWaitingMessages();
    EXPECT_EQ(lettersSet(), " L:66=200");
    heldKeyTable[66] = 0; // the name entry took the press
    pushKey(SDL_KEYDOWN, SDLK_b, SDL_SCANCODE_B, KMOD_LSHIFT, true);
    pushText("И");
    deliverWaitingMessages();
    EXPECT_EQ(heldKeyTable[66], 1);
    EXPECT_EQ(lettersSet(), " L:66=200");
    up(SDLK_b, SDL_SCANCODE_B, KMOD_LSHIFT);
    up(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_NONE);
    // Two keys, each with its text right behind it.
    pushKey(SDL_KEYDOWN, SDLK_d, SDL_SCANCODE_D, KMOD_NONE);
    pushText("в");
    pushKey(SDL_KEYDOWN, SDLK_f, SDL_SCANCODE_F, KMOD_NONE);
    pushText("а");
    deliverWaitingMessages();
    EXPECT_EQ(lettersSet(), " L:68=226 L:70=224");
    up(SDLK_d, SDL_SCANCODE_D, KMOD_NONE);
    up(SDLK_f, SDL_SCANCODE_F, KMOD_NONE);
    pushText("н");
    EXPECT_TRUE(deliverWaitingMessages().empty());
    EXPECT_EQ(setEntries() + lettersSet(), "");
}
