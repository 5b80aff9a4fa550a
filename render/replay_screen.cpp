/*
 * Draws the watched replay by running the ordinary game drawing against the replay's own game and
 * clock, then adding text beside it. The game view, and the game-over sequence when the record
 * says the game has ended, are drawn inside the inWorld call. The name, state and key lines follow
 * outside it, so they are laid over the finished view. With no replay being watched, nothing is
 * drawn.
 */
#include "render/replay_screen.h"

#include "game/game_record.h"
#include "game/replay_playback.h"
#include "language/translation.h"
#include "render/game_over_screen.h"
#include "render/game_screen.h"
#include "render/text_drawing.h"
#include "resources/texts.h"

#include <GL/gl.h>

#include <string>

namespace {

inline constexpr Colour3 kMismatchColour{255, 64, 64};

void setColour(Colour3 c) {
    glColor3ub(c.red, c.green, c.blue);
}

void drawReplayLines(const ReplayPlayback& playback) {
    setColour(kGameTextColour);
    const std::string whose =
        std::string(translated(texts::kReplayOf)) + playback.tape().playerName;
    drawTextPoints(kReplayTextX, kReplayNameY, whose.c_str(), 1);
    // One state line at most shares this height: a mismatch at the end outranks paused, and paused
    // outranks fast.
    if (playback.ended() && !playback.matches()) {
        setColour(kMismatchColour);
        drawTextPoints(kReplayTextX, kReplayStateY, translated(texts::kReplayMismatch), 1);
        // drawTextPoints uses the current GL colour, so without this the key lines would turn red
        // too.
        setColour(kGameTextColour);
    } else if (replayPaused()) {
        drawTextPoints(kReplayTextX, kReplayStateY, translated(texts::kReplayPaused), 1);
    } else if (replayFast()) {
        drawTextPoints(kReplayTextX, kReplayStateY, translated(texts::kReplayFast), 1);
    }
    // Listed from the bottom up: leave at y 8, fast at 24, pause at 40.
    const char* keys[] = {texts::kReplayLeaveKey, texts::kReplayFastKey, texts::kReplayPauseKey};
    int32_t y = kReplayKeysY;
    for (const char* line : keys) {
        drawTextPoints(kReplayTextX, y, translated(line), 1);
        y += kReplayLineStep;
    }
}

} // namespace

void drawReplayScreen() {
    ReplayPlayback* playback = watchedReplay();
    if (playback == nullptr) {
        return;
    }
    playback->game().inWorld(playback->clock(), [] {
        GameRecord& record = playerRecord(kOnlyPlayer);
        drawGameView(record);
        if (record.gameOver != 0) {
            drawGameOverSequence(record, false);
        }
    });
    drawReplayLines(*playback);
}
