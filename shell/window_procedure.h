// The window procedure: the one input path, fed every message the main loop takes.
#pragma once

#include "platform/messages.h"

// Handles one message: key-down and key-up fill both key tables, activate keeps windowActive,
// paint runs the frame step. Close messages are the main loop's business and ignored here.
void windowProcedure(const Message& message);
