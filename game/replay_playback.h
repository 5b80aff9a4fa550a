// Watching a recorded game: played at its own pace or faster, paused, and checked at its end.
#pragma once

#include "game/replay_game.h"
#include "game/replay_tape.h"

#include <cstdint>
#include <memory>

// How much faster the game plays while the right arrow is held.
constexpr int kReplayFastFactor = 8;
// A stretch of play with nothing happening lasts at most this long when watched: the game's own
// gravity steps at least once a second, so a longer one was a process that stood still.
constexpr int32_t kMaxReplayQuietMs = 2000;
// At most this much real time counts for one step, so a stall of the watching program does not
// skip a part of the game.
constexpr int32_t kMaxReplayStepMs = 250;

// A tape being played: the game at the moment the watcher has reached. Pauses of the recorded
// game (the player in the menu) are passed over.
class ReplayPlayback {
  public:
    explicit ReplayPlayback(ReplayTape tape);
    ReplayPlayback(const ReplayPlayback&) = delete;
    ReplayPlayback& operator=(const ReplayPlayback&) = delete;

    // Moves the game on by ms of the recorded game's time, playing every event that falls due.
    void advance(int64_t ms);

    // The game as far as it has been played.
    ReplayGame& game() { return game_; }
    const ReplayGame& game() const { return game_; }
    const ReplayTape& tape() const { return tape_; }
    // The clock the game stands at: the recorded game's clock at the moment reached.
    int32_t clock() const;
    // True once every event has been played, or an event was out of step.
    bool ended() const { return ended_; }
    // True once ended with the end the tape recorded: the game over, with its score, playing
    // time and board.
    bool matches() const { return matches_; }
    // Milliseconds the watcher has moved the playback on since it ended (0 before): counted as
    // they are given, so it grows also where the recorded game's clock is at its top.
    int64_t sinceEnd() const { return sinceEnd_; }

  private:
    bool fetchNext();
    void finish(bool inStep);

    ReplayTape tape_;
    ReplayGame game_;
    ReplayEventReader reader_;
    ReplayEvent next_;
    bool hasNext_ = false;
    // Milliseconds since the start: where the watcher is, and when the next event falls.
    int64_t position_ = 0;
    int64_t nextAt_ = 0;
    int64_t lastAt_ = 0; // when the last event fell (the start before the first)
    int64_t endPosition_ = 0;
    int64_t sinceEnd_ = 0;
    bool ended_ = false;
    bool matches_ = false;
};

// The replay on the screen while appState is kAppReplay; null otherwise.
ReplayPlayback* watchedReplay();
// Shows a replay: the replay screen takes over from the results screen, or, with endsProgram,
// is the program's only screen and ends it.
void watchReplay(ReplayTape tape, bool endsProgram);
// Stops showing the replay and frees it: back to the results screen, or the program ends.
void stopWatchingReplay();
// Frees the replay shown, if any, and leaves the screen alone (for the end of a run).
void forgetWatchedReplay();
// True while the watcher paused the replay.
bool replayPaused();
// True while the replay plays faster.
bool replayFast();
// The update step of the replay screen: Space pauses and resumes, the right arrow held plays
// kReplayFastFactor times faster, Escape stops watching; then the game moves on by the time
// since the last step. A replay that ends the program does so a little after its end.
void updateReplay();

// How long after its end a replay that ends the program stays on the screen (recorded time).
constexpr int64_t kReplayEndHoldMs = 9000;
