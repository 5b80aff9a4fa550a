#include "shell/display_window.h"

#include "platform/display.h"
#include "platform/message_box.h"
#include "render/frame.h"
#include "resources/texts.h"
#include "state/app_state.h"
#include "title/title_texture.h"

namespace {

void showOpenError(const char* text) {
    showMessageBox(text, texts::kErrorCaption, BoxButtons::Ok, BoxIcon::Exclamation);
}

const char* openFailureText(OpenFailure failure) {
    switch (failure) {
    case OpenFailure::WindowNotCreated:
        return texts::kWindowCreationError;
    case OpenFailure::NoPixelFormat:
        return texts::kNoPixelFormat;
    case OpenFailure::NoContext:
        return texts::kNoRenderingContext;
    case OpenFailure::CantActivate:
        return texts::kCantActivateContext;
    case OpenFailure::NoFrameBuffer:
        return texts::kInitializationFailed;
    case OpenFailure::Ok:
        break;
    }
    return texts::kInitializationFailed;
}

} // namespace

bool openDisplayWindow(const char* title, int width, int height, int /*bits*/,
                       bool fullScreenWanted) {
    fullScreen = fullScreenWanted ? 1 : 0;
    if (fullScreen != 0 && !fullScreenAvailable()) {
        BoxAnswer answer =
            showMessageBox(texts::kFullScreenQuestion, texts::kFullScreenQuestionCaption,
                           BoxButtons::YesNo, BoxIcon::Exclamation);
        if (answer != BoxAnswer::Yes) {
            showMessageBox(texts::kProgramWillClose, texts::kErrorCaption, BoxButtons::Ok,
                           BoxIcon::Stop);
            return false;
        }
        fullScreen = 0;
    }
    OpenFailure failure = openWindow(title, width, height, fullScreen != 0);
    if (failure != OpenFailure::Ok) {
        closeDisplayWindow();
        showOpenError(openFailureText(failure));
        return false;
    }
    if (!setupRenderState()) {
        closeDisplayWindow();
        showOpenError(texts::kInitializationFailed);
        return false;
    }
    return true;
}

void closeDisplayWindow() {
    // Closing gives the cursor back; the desktop's mode was never changed.
    closeWindow();
}

bool setupRenderState() {
    createTitleTexture();
    applyFixedRenderState();
    return true;
}
