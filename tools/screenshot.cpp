// Developer tool: sets up the menu, both game types in play, the game-over name box and the
// results screen, draws each the way a frame of the game does and saves it as a PNG.
//
// Usage: SDL_VIDEODRIVER=offscreen screenshot <output directory> [<catalog.mo>]
// With a catalog (build/locale/en/LC_MESSAGES/brikavela.mo) the screens are in its language.
#include "game/game_record.h"
#include "game/game_start.h"
#include "game/movement.h"
#include "game/score_messages.h"
#include "language/message_catalog.h"
#include "language/translation.h"
#include "menu/menu_tree.h"
#include "menu/navigation.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "render/frame.h"
#include "resources/texts.h"
#include "scores/high_scores.h"
#include "scores/name_entry.h"
#include "state/app_state.h"
#include "state/font.h"
#include "state/key_tables.h"
#include "title/title_animation.h"
#include "title/title_texture.h"
#include "tools/png_writer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Well past the start-up fade and the title's entrance.
constexpr int32_t kSceneTime = 40000;
// Frames drawn before the captured one, so that the title has rendered its image.
constexpr int kWarmUpFrames = 3;
constexpr int32_t kWarmUpStepMs = 50;
// The finished game shown in the name box and then in the table.
constexpr int32_t kGameOverScore = 345;
constexpr int32_t kGameOverPlayTime = 754000;

void setTime(int32_t t) {
    setFakeClock(t);
    frameClock = t;
}

bool setUpContext() {
    if (!unpackFontImage(findResource(kResourceRcData, kFontResourceId))) {
        std::fprintf(stderr, "screenshot: no font image\n");
        return false;
    }
    resetHighScores();
    clearKeyTables();
    buildMenuTree();
    buildGameData();
    initTitleAnimation();
    entranceMode = 0;
    if (openWindow("screenshot", kWidth, kHeight, false) != OpenFailure::Ok) {
        std::fprintf(stderr, "screenshot: no OpenGL context\n");
        return false;
    }
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, kWidth + 1, 0, kHeight + 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    createTitleTexture();
    return true;
}

// Draws the current state at time t (after a few earlier frames) and writes it, top row first.
bool capture(const std::string& path, int32_t t) {
    for (int f = kWarmUpFrames; f > 0; --f) {
        setTime(t - f * kWarmUpStepMs);
        glClear(GL_COLOR_BUFFER_BIT);
        drawCurrentScreen();
    }
    setTime(t);
    glClear(GL_COLOR_BUFFER_BIT);
    drawCurrentScreen();
    glFinish();
    int width = 0;
    int height = 0;
    const std::vector<uint8_t> bottomUp = readFrame(width, height);
    std::vector<uint8_t> topDown(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        std::memcpy(&topDown[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    }
    const bool ok = writePng(path, width, height, 3, topDown);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", path.c_str());
    return ok;
}

// Drops the falling piece after `turns` quarter turns and `shift` columns sideways (negative is
// left), with the game's own moves, until the next piece takes its place.
void dropPiece(int turns, int shift) {
    GameRecord& record = playerRecord(0);
    for (int k = 0; k < turns; ++k) {
        rotatePiece(0);
    }
    for (int k = 0; k < shift; ++k) {
        moveRight(0);
    }
    for (int k = 0; k > shift; --k) {
        moveLeft(0);
    }
    for (int guard = 0; guard < 40 && record.gameOver == 0; ++guard) {
        const int8_t rowBefore = record.current.row;
        stepDown(0);
        if (record.current.row > rowBefore) {
            return; // locked; the next piece is at the top
        }
    }
}

struct Drop {
    int turns;
    int shift;
};

// Starts a game of the given action at time start and plays the drops.
void playGame(int8_t action, int32_t start, const std::vector<Drop>& drops) {
    setTime(start);
    platformSrand(7);
    startGame(action);
    int32_t t = start;
    for (const Drop& d : drops) {
        t += 150;
        setTime(t);
        dropPiece(d.turns, d.shift);
    }
}

bool menuScene(const std::string& dir) {
    appState = kAppMenu;
    menuDepth = 0;
    menuSelection[0] = 0;
    return capture(dir + "/menu.png", kSceneTime);
}

bool classicScene(const std::string& dir) {
    const std::vector<Drop> drops = {{0, -3}, {1, -1}, {0, 1},  {1, 3}, {2, -2},
                                     {0, 2},  {3, 0},  {1, -3}, {0, 0}};
    playGame(kStartClassicAction, kSceneTime, drops);
    appState = kAppGame;
    playerRecord(0).score += 27;
    return capture(dir + "/classic.png", kSceneTime + 4000);
}

bool colourScene(const std::string& dir) {
    const std::vector<Drop> drops = {{0, -4}, {1, -2}, {0, 0},  {2, 2},  {1, 4}, {0, -3},
                                     {3, 1},  {0, 3},  {1, -1}, {2, -4}, {0, 2}};
    playGame(kStartColourAction, kSceneTime, drops);
    appState = kAppGame;
    const std::string run =
        withValues(translated(texts::kHorizontalRunAward), {{"points", "15"}, {"cells", "3"}});
    addMessage(0, run.c_str(), 3000, cellPalette[2]);
    playerRecord(0).score += 15;
    return capture(dir + "/colour.png", kSceneTime + 2500);
}

bool gameOverScene(const std::string& dir) {
    const std::vector<Drop> drops = {{0, 0}, {0, 0}, {1, 0}, {0, 0}, {1, 0}, {0, 0},
                                     {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
    playGame(kStartColourAction, kSceneTime, drops);
    GameRecord& record = playerRecord(0);
    if (record.gameOver == 0) {
        std::fprintf(stderr, "screenshot: the scripted game did not end\n");
        return false;
    }
    // A longer game than the script plays: the score and time the results scene records.
    record.score = kGameOverScore;
    record.startTime = kGameOverPlayTime;
    appState = kAppGame;
    std::strcpy(record.playerName, "Mirdan");
    return capture(dir + "/game_over.png", record.gameOverTime + 6500);
}

bool resultsScene(const std::string& dir) {
    insertResult(colourHighScores, "Mirdan", kGameOverScore);
    insertResult(colourHighScores, "Kestrova", 170);
    appState = kAppResults;
    resultsTableType = 1;
    return capture(dir + "/results.png", kSceneTime + 60000);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: screenshot <output directory> [<catalog.mo>]\n");
        return 2;
    }
    if (argc == 3) {
        const std::optional<MessageCatalog> catalog = readMessageCatalog(argv[2]);
        if (!catalog) {
            std::fprintf(stderr, "screenshot: %s is not a catalog\n", argv[2]);
            return 1;
        }
        useTranslations(*catalog);
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!setUpContext()) {
        return 1;
    }
    const std::string dir = argv[1];
    const bool ok = menuScene(dir) && classicScene(dir) && colourScene(dir) && gameOverScene(dir) &&
                    resultsScene(dir);
    closeWindow();
    releaseGameData();
    releaseMenuList(menuStack[0]);
    clearFakeClock();
    return ok ? 0 : 1;
}
