// SDL key symbols to the game's virtual-key codes (platform only).
#pragma once

#include <SDL.h>

// The virtual-key code of a key event, or 0 for keys the game never sees: keys pressed with
// Alt held, Alt itself and F10 are system keys, as are keys without a code.
int virtualKeyOf(const SDL_Keysym& keysym);
