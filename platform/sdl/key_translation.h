// SDL key symbols to the game's virtual-key codes (platform only).
#pragma once

#include <SDL.h>

// The virtual-key code of a key event, or 0 for keys the game never sees: keys pressed with
// Alt held, Alt itself and F10 are system keys, and keys the game reads nowhere (Tab, F2, the
// keypad's Home or Insert...) have no code here.
// The keypad follows NumLock as in the key's own modifiers: with NumLock off, or with Shift
// held, 8/2/4/6 are the arrows; with NumLock on its digits are keypad digits, which are not the
// top-row digits the name entry reads. Keypad Enter is Enter either way.
int virtualKeyOf(const SDL_Keysym& keysym);
