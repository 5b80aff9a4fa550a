// One complete frame: the screen of the current appState, presented on the display.
#include "render/frame.h"

#include "game/game_record.h"
#include "platform/display.h"
#include "render/game_over_screen.h"
#include "render/game_screen.h"
#include "render/menu_screen.h"
#include "render/replay_screen.h"
#include "render/results_screen.h"
#include "state/app_state.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

void drawGameFrame() {
    if (gameRecord == nullptr) {
        return;
    }
    GameRecord& record = playerRecord(kOnlyPlayer);
    drawGameScreen(record);
    if (record.gameOver != 0) {
        drawGameOver(record);
    }
}

} // namespace

void drawCurrentScreen() {
    // Texturing is for the title quad alone, which turns it on and off itself. Opening the window
    // leaves it on with the title image bound, and the results screen has no title to turn it off:
    // after a full-screen toggle there it would draw the whole table in the image's black.
    glDisable(GL_TEXTURE_2D);
    switch (appState) {
    case kAppMenu:
        drawMenuScreen();
        break;
    case kAppGame:
        drawGameFrame();
        break;
    case kAppResults:
        drawResultsScreen();
        break;
    case kAppReplay:
        drawReplayScreen();
        break;
    default:
        break;
    }
}

void renderFrame() {
    glClear(GL_COLOR_BUFFER_BIT);
    drawCurrentScreen();
    presentFrame();
}

void applyFixedRenderState() {
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, 641, 0, 481);
}
