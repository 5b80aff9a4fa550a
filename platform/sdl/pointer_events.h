// The mouse as the game's Pointer messages, its places on the window taken to the frame's pixels.
#pragma once

#include "platform/messages.h"

#include <SDL.h>

#include <deque>

// Queues the messages a mouse event over the open window makes; false for an event that is not
// the mouse's. A move right behind a move still waiting takes its place, so a quick sweep
// of the mouse is one message a frame, not hundreds.
bool takePointerEvent(const SDL_Event& event, std::deque<Message>& queue);

// Where a place on the open window (in SDL's window coordinates, y down) lies on the frame shown
// there, in frame pixels from its lower-left corner; false when no window is open.
bool framePointOfWindow(int windowX, int windowY, int& frameX, int& frameY);
