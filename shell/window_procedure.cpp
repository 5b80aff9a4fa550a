/*
 * Routes each message by its kind to the key recorders, the pointer recorders, the window flag or
 * the frame step. Pointer messages pass through a second switch on their action, which carries the
 * position along.
 */
#include "shell/window_procedure.h"

#include "platform/clock.h"
#include "shell/cursor_policy.h"
#include "shell/main_loop.h"
#include "state/app_state.h"
#include "state/key_tables.h"
#include "state/pointer_state.h"

namespace {

void takePointer(const Message& message) {
    const FramePoint at{message.x, message.y};
    switch (message.pointer) {
    case PointerAction::Move:
        recordPointerMove(at);
        break;
    case PointerAction::LeftPress:
        recordLeftPress(at);
        break;
    case PointerAction::RightPress:
        recordRightPress(at);
        break;
    case PointerAction::WheelUp:
        // A step up counts as 1, a step down as -1.
        recordWheelStep(at, 1);
        break;
    case PointerAction::WheelDown:
        recordWheelStep(at, -1);
        break;
    }
    // Runs after whichever action was recorded, so a press or a wheel step is also noted as
    // movement, at the current process clock.
    notePointerMoved(processClockMs());
}

} // namespace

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
        recordKeyDown(message.key, message.letter);
        break;
    case MessageKind::KeyUp:
        recordKeyUp(message.key);
        break;
    case MessageKind::Pointer:
        takePointer(message);
        break;
    case MessageKind::Close:
        break;
    }
}
