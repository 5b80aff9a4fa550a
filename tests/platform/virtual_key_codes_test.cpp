// Key events from SDL as the key codes the game's tables are indexed by, written out as numbers.
#include "platform/sdl/key_translation.h"

#include <gtest/gtest.h>

namespace {

// One SDL key event and the code it must become; a code of 0 means the key gives none.
struct KeyCase {
    const char* name;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    Uint16 mod;
    int code;
};

// Letters come out as their capitals' ASCII codes with or without Shift, so a is 65 and shifted z
// is 90. Both Shift keys share 16 and both Enter keys share 13.
TEST(VirtualKeyCodes, EveryKeyTheGameReadsHasItsCode) {
    // SDL's keycode for a printable key is its Unicode character. This one is no Latin letter, so
    // the 65 expected for it has to come from the scancode.
    constexpr SDL_Keycode kCyrillicEf = 0x0444; // what the A key gives under a Russian layout
    // Leaves only the scancode to tell the digit. SDL orders those 1 to 9 and then 0, so 0 needs
    // its own handling: 9 gives 57 but the next scancode gives 48.
    constexpr SDL_Keycode kNoSymbol = SDLK_UNKNOWN;
    const KeyCase cases[] = {
        {"left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, 37},
        {"up", SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, 38},
        {"right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, 39},
        {"down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, 40},
        {"enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, 13},
        {"keypad enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, 13},
        {"escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, 27},
        {"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, 8},
        {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, 32},
        {"left shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, 16},
        {"right shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT, 16},
        {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, 112},
        {"a", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, 65},
        {"shifted z", SDLK_z, SDL_SCANCODE_Z, KMOD_LSHIFT, 90},
        {"0", SDLK_0, SDL_SCANCODE_0, KMOD_NONE, 48},
        {"9", SDLK_9, SDL_SCANCODE_9, KMOD_NONE, 57},
        {"A key under a Cyrillic layout", kCyrillicEf, SDL_SCANCODE_A, KMOD_NONE, 65},
        {"1 key giving no digit", kNoSymbol, SDL_SCANCODE_1, KMOD_NONE, 49},
        {"9 key giving no digit", kNoSymbol, SDL_SCANCODE_9, KMOD_NONE, 57},
        {"0 key giving no digit", kNoSymbol, SDL_SCANCODE_0, KMOD_NONE, 48},
        {"alt and a", SDLK_a, SDL_SCANCODE_A, KMOD_LALT, 0},
        {"F2", SDLK_F2, SDL_SCANCODE_F2, KMOD_NONE, 0},
    };
    for (const KeyCase& c : cases) {
        SDL_Keysym keysym{};
        keysym.sym = c.sym;
        keysym.scancode = c.scancode;
        keysym.mod = c.mod;
        // The row's name identifies a failure, and the remaining rows still run.
        EXPECT_EQ(virtualKeyOf(keysym), c.code) << c.name;
    }
}

} // namespace
