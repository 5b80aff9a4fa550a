// Recording the game being played, from its start to its end, as a tape that plays it again.
#pragma once

#include "game/game_world.h"
#include "game/replay_game.h"
#include "game/replay_tape.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Watches the real program's update steps and frames and keeps a tape of the game in play:
// its start (type, random state, clock), every update step that changed it with the inputs that
// step saw, every frame that let its messages leave the log, and every return from the menu.
// Steps that change nothing are left out, so a tape grows with what happens, not with the
// update rate. A game of its own follows the tape as it is made and must stay the same as the
// real one: a tape that would not play the game again is given up.
class ReplayRecorder {
  public:
    // Forgets every game: as at the start of a run.
    void reset();
    // Call before every update step.
    void beforeUpdate();
    // Call after every update step.
    void afterUpdate();
    // Call after every frame (its update step, drawing and presenting).
    void afterFrame();

    // The tape of the game that ended last, as long as no other game has started since; null
    // while a game is on, and when the game was given up.
    const ReplayTape* finishedTape() const;
    // The tape of the game being recorded as far as it goes (or of the game that ended last).
    const ReplayTape& tapeSoFar() const { return tape_; }
    // True while a game is being recorded (on, or waiting in the menu).
    bool recording() const { return state_ == State::Recording; }
    // True when the last game started was given up (its tape grew too long, the clock went
    // back, or the tape stopped playing the game again).
    bool gaveUp() const { return state_ == State::GivenUp; }

  private:
    enum class State { Idle, Recording, Finished, GivenUp };

    void startTape();
    void addEvent(const ReplayEvent& event);
    bool clockWentBack() const;
    uint8_t realInputs() const;
    // Whether the follower holds the real game: the same record and the same flags.
    bool followsTheRealGame() const;

    State state_ = State::Idle;
    ReplayTape tape_;
    ReplayGame follower_;
    int32_t lastClock_ = 0;

    // What was seen before the update step in progress.
    uint8_t appStateBefore_ = 0;
    uint32_t randomBefore_ = 0;
    uint64_t drawsBefore_ = 0;
    bool fedBefore_ = false;
    bool playingBefore_ = false;
    uint8_t inputsBefore_ = 0;
    GameWorldFlags flagsBefore_;
    int32_t lastStepBefore_ = 0;
    // Messages in the log after the last update step, while the game is on.
    std::optional<size_t> messagesAfterUpdate_;
};

// Tapes stop growing at this many bytes of events: no replay file could hold more.
constexpr size_t kMaxRecordedEventBytes = 4 * 1024 * 1024 - 64 * 1024;
