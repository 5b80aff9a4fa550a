#include "shell/display_window.h"

#include "game/game_record.h"
#include "language/translation.h"
#include "platform/display.h"
#include "platform/message_box.h"
#include "render/frame.h"
#include "resources/texts.h"
#include "scores/high_scores.h"
#include "scores/name_entry.h"
#include "shell/replays.h"
#include "state/app_state.h"
#include "title/title_texture.h"

#include <cstdio>

namespace {

void showOpenError(const char* text) {
    showMessageBox(translated(text), translated(texts::kErrorCaption), BoxButtons::Ok,
                   BoxIcon::Exclamation);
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

// The tables are in memory and saving needs no display; the game then ends as after a normal
// shutdown, or says that it could not keep them. A finished game still waiting for its name is
// kept as the shutdown would keep it.
int saveResultsAfterLosingTheDisplay() {
    recordPendingResultAndReplay();
    if (saveHighScores()) {
        tidyReplays();
        std::fprintf(stderr, "brikavela: the results were saved\n");
        return 0;
    }
    std::fprintf(stderr, "brikavela: the results could not be saved\n");
    return 1;
}

} // namespace

bool openDisplayWindow(const char* title, int width, int height, int /*bits*/,
                       bool fullScreenWanted) {
    fullScreen = fullScreenWanted ? 1 : 0;
    // Without video there is no mode to refuse: never ask the full-screen question then. With no
    // graphical session at all there is no one to show a box to either; the reason is on
    // standard error already.
    switch (startVideo()) {
    case VideoStart::Ok:
        break;
    case VideoStart::NoGraphicalSession:
        return false;
    case VideoStart::Failed:
        showOpenError(texts::kWindowCreationError);
        return false;
    }
    if (fullScreen != 0 && !fullScreenAvailable()) {
        BoxAnswer answer = showMessageBox(translated(texts::kFullScreenQuestion),
                                          texts::kFullScreenQuestionCaption, BoxButtons::YesNo,
                                          BoxIcon::Exclamation);
        if (answer != BoxAnswer::Yes) {
            showMessageBox(translated(texts::kProgramWillClose), translated(texts::kErrorCaption),
                           BoxButtons::Ok, BoxIcon::Stop);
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

void saveResultsWhenTheDisplayIsLost(bool save) {
    setDisplayLostHandler(save ? saveResultsAfterLosingTheDisplay : nullptr);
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
