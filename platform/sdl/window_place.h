// Where the window opens: at the frame's size in the middle of the screen, or where the player
// last left it.
#pragma once

#include <SDL.h>

// A new window's place and size in screen coordinates (x and y may be SDL_WINDOWPOS_CENTERED).
struct WindowOpening {
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    int width = 0;
    int height = 0;
};

// Keeps for the rest of the run where a window opened in windowed mode is as it closes.
void rememberWindowPlace(SDL_Window* window);

// Where the next window opens in windowed mode, for a frame of the given size.
WindowOpening windowedOpening(int frameWidth, int frameHeight);
