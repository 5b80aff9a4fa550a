// The messages the platform delivers to the game's window procedure.
#pragma once

#include <cstdint>

// What a message reports.
enum class MessageKind : uint8_t {
    KeyDown,  // a key went down or auto-repeated; key holds its code
    KeyUp,    // a key was released; key holds its code
    Activate, // the window was activated, deactivated, minimised or restored
    Paint,    // nothing else is waiting: draw a frame
    Close,    // the window manager or a signal asks the program to end
    Pointer,  // the mouse moved over the frame, or one of its buttons or its wheel was used
};

// What the mouse did.
enum class PointerAction : uint8_t {
    Move,       // it moved to (x, y)
    LeftPress,  // the left button went down at (x, y)
    RightPress, // the right button went down at (x, y)
    WheelUp,    // the wheel turned a step away from the player (towards the top of the frame)
    WheelDown,  // ... a step towards the player
};

// One message, as small as the game needs it.
struct Message {
    MessageKind kind = MessageKind::Paint;
    uint8_t key = 0;        // KeyDown/KeyUp: the virtual-key code (platform/virtual_keys.h)
    bool minimised = false; // Activate: the window is minimised
    // KeyDown: the letter the keyboard layout types with the key, as its Windows-1251 byte, when
    // that is not a Latin letter (a Cyrillic layout's, say); kCp1251Unassigned (0x98) for a letter
    // the code page lacks; 0 when the key types a Latin letter or none, which its code then tells.
    uint8_t letter = 0;
    // Pointer: what the mouse did, and where, in the 640 x 480 frame's pixels from its lower-left
    // corner (as drawing counts them); a place beside the frame (on the black bars) lies outside
    // 0..639 x 0..479.
    PointerAction pointer = PointerAction::Move;
    int16_t x = 0;
    int16_t y = 0;
};
