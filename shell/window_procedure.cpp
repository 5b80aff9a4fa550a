/*
 * Sends each message to its handler and returns when that is done, so a paint message runs a whole
 * frame step before the caller goes on.
 */
#include "shell/window_procedure.h"

#include "shell/main_loop.h"
#include "state/app_state.h"
#include "state/key_tables.h"

void windowProcedure(const Message& message) {
    switch (message.kind) {
    case MessageKind::Activate:
        // Losing the focus without minimising still counts as active.
        windowActive = message.minimised ? 0 : 1;
        break;
    case MessageKind::Paint:
        frameStep();
        break;
    case MessageKind::KeyDown:
        // Only a key-down carries a letter along with the key.
        recordKeyDown(message.key, message.letter);
        break;
    case MessageKind::KeyUp:
        recordKeyUp(message.key);
        break;
    case MessageKind::Close:
        break;
    }
}
