// The message queue: platform events become the game's messages, polled without blocking.
#pragma once

#include "platform/messages.h"

// Takes the next message. A waiting event comes first (key, activate, close); keys come from the
// keyboard (keys beyond those the game always reads only while state/key_tables.h's
// extraKeysRead asks for them) and
// keyboard and from game controllers alike, a held controller direction repeating like a held
// key. When nothing is waiting, the window is shown and not minimised and its next frame is due
// (nextFrameDueUs), a Paint message stands for the frame step. Returns false when there is no
// message at all (no frame is due yet, or the window is minimised or closed). Controllers are
// looked for from the first poll after the first Paint on.
bool pollMessage(Message& out);

// Sleeps until the next frame is due or an event may be waiting, and with everyMillisecond (or
// while a held controller direction repeats) until the process clock's next millisecond at the
// latest; returns at once when a message is already waiting. The loop calls it after each update
// step it runs between frames: where timed rules of play run, updates follow the clock's every
// millisecond, and elsewhere the loop sleeps through to the next frame, never spinning.
void waitForNextUpdate(bool everyMillisecond);

// Blocks until an event may be waiting, at most timeoutMs; the loop calls it while minimised
// instead of spinning.
void waitForMessage(int timeoutMs);

// Asks the loop to end through a Close message (signal handlers call this; it is
// async-signal-safe).
void requestCloseMessage();

// Takes a close asked for and not yet taken as a message: true when there was one.
bool takeCloseRequest();

// Whether a close has been asked for and not yet taken (it stays pending).
bool closeRequestPending();

// Test seam: queues a message ahead of the platform's own events.
void postMessageForTests(const Message& message);

// Test seam: drops queued test messages and any pending close request.
void resetMessagesForTests();

// Test seam: pretends the window was minimised (true) or restored (false), as the window
// manager would, queueing the matching Activate message.
void simulateMinimiseForTests(bool minimised);
