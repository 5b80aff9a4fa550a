/*
 * Turns SDL key events into virtual-key codes and typed text into Windows-1251 letter bytes,
 * keeping no state between calls. virtualKeyOf tries the layout's symbol first, then the physical
 * position, then a short list of named keys, and the first match wins. Punctuation positions are
 * not part of that path: letterPlaceKeyOf maps them separately, and isLetterPlace builds on it. In
 * these functions 0 means no result.
 */
#include "platform/sdl/key_translation.h"

#include "platform/virtual_keys.h"
#include "resources/cp1251.h"

namespace {

// The arrow a keypad key stands for when the keypad is in its cursor role, or 0.
int keypadArrowOf(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_KP_8:
        return kVkUp;
    case SDLK_KP_2:
        return kVkDown;
    case SDLK_KP_4:
        return kVkLeft;
    case SDLK_KP_6:
        return kVkRight;
    default:
        return 0;
    }
}

// Shift turns a NumLock keypad back into cursor keys for as long as it is held.
bool keypadIsCursorKeys(Uint16 mod) {
    // With NumLock off, Shift changes nothing: the keypad stays in its cursor role.
    return (mod & KMOD_NUM) == 0 || (mod & KMOD_SHIFT) != 0;
}

} // namespace

int letterPlaceKeyOf(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_SEMICOLON:
        return kVkOem1;
    case SDL_SCANCODE_EQUALS:
        return kVkOemPlus;
    case SDL_SCANCODE_COMMA:
        return kVkOemComma;
    case SDL_SCANCODE_MINUS:
        return kVkOemMinus;
    case SDL_SCANCODE_PERIOD:
        return kVkOemPeriod;
    case SDL_SCANCODE_SLASH:
        return kVkOem2;
    case SDL_SCANCODE_GRAVE:
        return kVkOem3;
    case SDL_SCANCODE_LEFTBRACKET:
        return kVkOem4;
    case SDL_SCANCODE_BACKSLASH:
        return kVkOem5;
    case SDL_SCANCODE_RIGHTBRACKET:
        return kVkOem6;
    case SDL_SCANCODE_APOSTROPHE:
        return kVkOem7;
    case SDL_SCANCODE_NONUSBACKSLASH:
        return kVkOem102;
    default:
        return 0;
    }
}

bool isLetterPlace(SDL_Scancode code) {
    return (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) || letterPlaceKeyOf(code) != 0;
}

uint8_t layoutLetterOf(const char* utf8) {
    // The null test must come first, so soleCodePointOf is never handed a null pointer.
    const std::optional<char32_t> c = utf8 != nullptr ? soleCodePointOf(utf8) : std::nullopt;
    if (!c || *c < 0x80) {
        return 0;
    }
    // Cyrillic ф (U+0444) gives 0xF4; the fallback keeps an unmappable character distinct from the
    // 0 of no letter.
    return cp1251ByteOf(*c).value_or(kCp1251Unassigned);
}

int virtualKeyOf(const SDL_Keysym& keysym) {
    if ((keysym.mod & KMOD_ALT) != 0) {
        return 0;
    }
    SDL_Keycode sym = keysym.sym;
    // The symbol goes before the scancode so that a rearranged Latin layout such as AZERTY yields
    // the letter it types, not the one at that position on a US keyboard.
    if (sym >= SDLK_a && sym <= SDLK_z) {
        return kVkA + (sym - SDLK_a);
    }
    if (sym >= SDLK_0 && sym <= SDLK_9) {
        return kVk0 + (sym - SDLK_0);
    }
    if (int arrow = keypadArrowOf(sym); arrow != 0) {
        return keypadIsCursorKeys(keysym.mod) ? arrow : 0;
    }
    // Letters under a layout without Latin letters still have their physical key's code.
    SDL_Scancode code = keysym.scancode;
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return kVkA + (code - SDL_SCANCODE_A);
    }
    // Catches top-row keys whose unshifted symbol is no digit, as on AZERTY. SDL numbers 0 after
    // 9, so it needs its own test; SDL_SCANCODE_3 gives kVk0 + 1 + 2.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return kVk0 + 1 + (code - SDL_SCANCODE_1);
    }
    if (code == SDL_SCANCODE_0) {
        return kVk0;
    }
    switch (sym) {
    case SDLK_LEFT:
        return kVkLeft;
    case SDLK_UP:
        return kVkUp;
    case SDLK_RIGHT:
        return kVkRight;
    case SDLK_DOWN:
        return kVkDown;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return kVkReturn;
    case SDLK_ESCAPE:
        return kVkEscape;
    case SDLK_BACKSPACE:
        return kVkBack;
    case SDLK_SPACE:
        return kVkSpace;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return kVkShift;
    case SDLK_F1:
        return kVkF1;
    default:
        return 0;
    }
}
