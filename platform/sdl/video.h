// Shared state of the SDL video backend: the window and the off-screen frame (platform only).
#pragma once

#include "platform/messages.h"

#include <SDL.h>

// The open window, or null.
SDL_Window* currentSdlWindow();

// Has Xlib report a lost connection to the X server through the display-lost handler instead of
// ending the process inside the library (see setDisplayLostHandler). For every connection, so it
// may come before the video system opens its own.
void watchForLostXDisplay();

// Once the video system runs on X: opens a connection of its own to the server, to tell a server
// gone from any other fault, and from then on a fault while the server is gone (inside the OpenGL
// libraries as they start) ends the process through the display-lost handler too.
void probeTheXServer();

// Once the compositor's connection has failed (the compositor ended or dropped the game), ends the
// process through the display-lost handler. Looked at before every pump of SDL's events: with
// decorations drawn by libdecor, SDL's pump would spin for ever on a failed connection.
void endIfTheWaylandConnectionFailed();

// Marks the window minimised or restored (kept by the event translation).
void setWindowMinimised(bool minimised);
// Whether the window is minimised.
bool windowMinimised();

// Queues a message of the window itself (activation when it opens), delivered before SDL's events.
void queueWindowMessage(const Message& message);

// The window's picture may have been lost (it was exposed): the next present shows it whole.
void presentWholeFrameNext();
