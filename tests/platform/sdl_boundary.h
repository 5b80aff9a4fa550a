// Real SDL events for tests of the boundary: keys and window changes pushed into SDL's queue, and
// an open window whose messages go through the window procedure.
#pragma once

#include "platform/messages.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

// Pushes a key event as SDL's keyboard would deliver it.
void pushKey(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod, bool repeat = false);
// Pushes a window event for the window with the given id.
void pushWindowEvent(Uint8 event, Uint32 windowId);
// Pushes SDL_QUIT.
void pushQuit();
// The id of the window whose OpenGL context is current (the game's display window).
Uint32 displayWindowId();

// Every message the platform has waiting, up to the next Paint, each handed to the real window
// procedure (paints are not: they would run the whole frame step).
std::vector<Message> deliverWaitingMessages();

// Opens a 640 x 480 window with no test messages queued, hands its opening messages to the
// window procedure and starts from empty key tables; closes the window afterwards.
class SdlBoundaryTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    Uint32 windowId_ = 0;
};
