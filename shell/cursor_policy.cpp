/*
 * Remembers when the mouse last moved and, from that and the program's state, decides whether the
 * pointer shows, changing the platform's cursor only when its visibility differs.
 */
#include "shell/cursor_policy.h"

#include "platform/display.h"
#include "state/app_state.h"

#include <optional>

namespace {

// How long the pointer shows in full-screen after the mouse last moved.
constexpr int32_t kPointerShownMs = 2000;

std::optional<int32_t> lastMoveMs;

bool pointerWanted(int32_t nowMs) {
    if (fullScreen == 0) {
        return true;
    }
    const bool inPlay = appState == kAppGame || appState == kAppReplay;
    // A move at 5000 shows the pointer up to 6999. Without a remembered move, it stays hidden.
    return !inPlay && lastMoveMs && nowMs - *lastMoveMs >= 0 &&
           nowMs - *lastMoveMs < kPointerShownMs;
}

} // namespace

void notePointerMoved(int32_t nowMs) {
    lastMoveMs = nowMs;
}

void tendCursor(int32_t nowMs) {
    if (!windowIsOpen()) {
        return;
    }
    const bool wanted = pointerWanted(nowMs);
    if (wanted != cursorVisible()) {
        setCursorVisible(wanted);
    }
}

void resetCursorPolicy() {
    lastMoveMs.reset();
}
