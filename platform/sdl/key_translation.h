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

// The virtual-key code of a punctuation key where Cyrillic layouts put letters ([ ] ; ' , . ` and
// the rest), or 0. Such a key reaches the tables only when it types a letter.
int letterPlaceKeyOf(SDL_Scancode code);

// True for a key that types a letter under some layout: the letter keys and the punctuation keys
// of letterPlaceKeyOf.
bool isLetterPlace(SDL_Scancode code);

// The letter a layout typed with a letter-place key, from the UTF-8 text SDL delivers for it, as
// the key-down message carries it (Message::letter): 0 for a Latin letter or anything else of
// ASCII, and for no text or more than one character; the Windows-1251 byte of another letter;
// 0x98 (the code page's unassigned byte) for a character the code page lacks.
uint8_t layoutLetterOf(const char* utf8);
