// The RGB colour record shared by the game, the screens and the title.
#pragma once

#include <cstdint>

// Three colour components, red, green, blue, 0..255 each.
struct Colour3 {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    friend bool operator==(const Colour3&, const Colour3&) = default;
};
