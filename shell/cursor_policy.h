// When the mouse pointer shows: always over a window, as ever; in full-screen hidden, as ever,
// except for two seconds after the mouse moved outside a game, so the player can point at the
// menu and the results.
#pragma once

#include <cstdint>

// The mouse moved (or a button or the wheel was used) at this time of the process clock.
void notePointerMoved(int32_t nowMs);

// Shows or hides the pointer as the screen and the time since the mouse moved say; the loop calls
// it after every frame step.
void tendCursor(int32_t nowMs);

// Forgets the mouse's last move: a new run starts with the pointer as the mode has it.
void resetCursorPolicy();
