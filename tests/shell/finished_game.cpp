// The whole game in a window, with a finished colour game of 30 points on the screen from its
// first frame on: what a player sees once a game has ended, reached without playing one. The
// result is left to the real loop: the name is typed on the real keyboard, and the run ends
// however the test ends it (a signal, the window closing, the display going away, the menu).
//
// Usage: brik_finished_game [--name-box]
//   --name-box  the game ended 5 s ago, so the name box is open at once; without it the game has
//               just ended and the box opens 5 s later
// Writes "brik_finished_game: over" on standard error once the game is over.
#include "game/game_record.h"
#include "game/game_start.h"
#include "platform/clock.h"
#include "shell/main_loop.h"
#include "shell/standard_streams.h"
#include "state/app_state.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kFinalScore = 30;
// How long after its end the game shows the name box.
constexpr int32_t kNameBoxAfterMs = 5000;

// A colour game whose well is filled to above its top: the next check ends it, as a piece
// locked there would.
void finishAColourGame(bool nameBoxOpen) {
    frameClock = processClockMs();
    startGame(kStartColourAction);
    GameRecord& record = playerRecord(0);
    record.score = kFinalScore;
    record.board.cells[boardIndex(0, currentLevel(record).height)] = 1;
    checkGameOver(0);
    if (nameBoxOpen) {
        record.gameOverTime -= kNameBoxAfterMs;
    }
    std::fprintf(stderr, "brik_finished_game: over\n");
}

} // namespace

int main(int argc, char** argv) {
    // As the game's own entry: a write to a connection the server closed fails, and ends nothing.
    ignoreBrokenPipes();
    bool nameBoxOpen = argc > 1 && std::strcmp(argv[1], "--name-box") == 0;
    LoopHooks hooks;
    hooks.afterFrame = [nameBoxOpen](int framesDrawn) {
        if (framesDrawn == 1) {
            finishAColourGame(nameBoxOpen);
        }
    };
    return runBrikavela(hooks, DisplayStart::Windowed);
}
