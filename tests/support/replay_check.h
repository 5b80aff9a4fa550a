// Checking recorded games against the games themselves: what every frame showed, noted while the
// real program ran, against the tape played again in a world of its own.
#pragma once

#include "game/game_record.h"
#include "game/replay_recorder.h"
#include "game/replay_tape.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Everything of a game's state that the game screen shows or the rules read (board, edge flags,
// both pieces, score, times, whether it is over, the message log), as one number.
uint64_t gameDigest(const GameRecord& record);

// Notes after each frame of a run where the recorder's tape stood and what the real game was, then
// checks that every game's tape plays again to the very state of every frame it was shown in.
class RecordedFrames {
  public:
    // Call after every frame of the run, with the recorder of the running program.
    void note(const ReplayRecorder& recorder);

    // Plays each tape seen, finished or not, event by event to each noted frame and compares the
    // game; a finished tape also plays to its end with its end checks holding. Builds the game's
    // data for the while when the run has released it.
    ::testing::AssertionResult allPlayAgain() const;

    // Games whose recording started, and those among them that reached their end.
    int games() const { return static_cast<int>(games_.size()); }
    int finishedGames() const;
    // Frames noted over all games.
    size_t frames() const;
    // The tape of the last game noted.
    const ReplayTape& lastTape() const { return games_.back().tape; }
    // True when the recorder gave up on a game during the run.
    bool sawGiveUp() const { return sawGiveUp_; }

  private:
    struct Frame {
        size_t eventBytes = 0;
        uint64_t digest = 0;
    };
    struct Game {
        ReplayTape tape;
        std::vector<Frame> frames;
        bool finished = false;
    };
    std::vector<Game> games_;
    bool sawGiveUp_ = false;
};
