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
};

// One message, as small as the game needs it.
struct Message {
    MessageKind kind = MessageKind::Paint;
    uint8_t key = 0;        // KeyDown/KeyUp: the virtual-key code (platform/virtual_keys.h)
    bool minimised = false; // Activate: the window is minimised
};
