/*
 * Plays a tape at the watcher's pace and holds the one replay shown on the screen. updateReplay
 * turns elapsed frameClock time into milliseconds for advance, which applies each event that falls
 * due and fetches the one after it. When the events run out or one is out of step, finish compares
 * the game with the tape's end. Positions are 64-bit milliseconds since the start, and clock()
 * turns them into the game's clock.
 */
#include "game/replay_playback.h"

#include "game/score_messages.h"
#include "platform/virtual_keys.h"
#include "state/app_state.h"
#include "state/key_tables.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr int64_t kLatestClock = std::numeric_limits<int32_t>::max();

struct Watching {
    std::unique_ptr<ReplayPlayback> playback;
    bool endsProgram = false;
    bool paused = false;
    int32_t lastStepClock = 0;
};

Watching watching;

} // namespace

// reader_ points into tape_.events, so tape_ has to be declared before it and its events must not
// change during playback.
ReplayPlayback::ReplayPlayback(ReplayTape tape) : tape_(std::move(tape)), reader_(tape_.events) {
    game_.start(tape_.gameType, tape_.randomState, tape_.startClock);
    if (!fetchNext()) {
        finish(!reader_.failed());
    }
}

bool ReplayPlayback::fetchNext() {
    hasNext_ = reader_.next(next_);
    if (hasNext_) {
        nextAt_ += next_.delta;
    }
    return hasNext_;
}

// inStep is false when an event was refused; the replay then cannot match, even if the game is
// over.
void ReplayPlayback::finish(bool inStep) {
    ended_ = true;
    endPosition_ = position_;
    matches_ =
        inStep && !reader_.failed() && game_.over() && endOfGame(game_.record()) == tape_.end;
    if (game_.over()) {
        game_.setPlayerName(tape_.playerName.c_str());
    }
}

int32_t ReplayPlayback::clock() const {
    return static_cast<int32_t>(std::min<int64_t>(tape_.startClock + position_, kLatestClock));
}

void ReplayPlayback::advance(int64_t ms) {
    ms = std::max<int64_t>(ms, 0);
    const bool endedBefore = ended_;
    int64_t target = position_ + ms;
    while (!ended_) {
        if (!hasNext_) {
            finish(!reader_.failed());
            break;
        }
        // Moving target by the skipped time keeps the unspent milliseconds. At position 1000 with
        // target 1016 and the return at 61000, target becomes 61016 and 16 ms are left to play. In
        // the quiet case, with the last event at 1000 and the next at 11000, reaching 3000 adds
        // 8000, so the event falls due at once.
        if (game_.waitingInMenu()) {
            // The time the player spent in the menu is passed over.
            target += nextAt_ - position_;
            position_ = nextAt_;
        } else if (nextAt_ - lastAt_ > kMaxReplayQuietMs && target >= lastAt_ + kMaxReplayQuietMs) {
            // A longer stretch with nothing happening ends once it has lasted kMaxReplayQuietMs.
            target += nextAt_ - (lastAt_ + kMaxReplayQuietMs);
        }
        if (nextAt_ > target) {
            break;
        }
        position_ = nextAt_;
        lastAt_ = nextAt_;
        if (!game_.apply(next_)) {
            finish(false);
            break;
        }
        // The result can be ignored: the next pass of the loop sees hasNext_ false and finishes.
        fetchNext();
    }
    // Counted apart from the position, which stops at the top of the clock.
    if (endedBefore) {
        sinceEnd_ += ms;
    } else if (ended_) {
        // Only the part of this call beyond the last event counts: a target of 5100 with the end
        // at 5040 gives 60.
        sinceEnd_ = std::max<int64_t>(target - endPosition_, 0);
    }
    position_ = std::min(std::max(position_, target), kLatestClock - tape_.startClock);
    if (ended_ && game_.over()) {
        // After the end the messages run out as they did on the game's own screen.
        game_.inWorld(clock(), [] { expireMessages(0); });
    }
}

ReplayPlayback* watchedReplay() {
    return watching.playback.get();
}

void watchReplay(ReplayTape tape, bool endsProgram) {
    watching.playback = std::make_unique<ReplayPlayback>(std::move(tape));
    watching.endsProgram = endsProgram;
    watching.paused = false;
    // The first step then counts only time since the replay was opened.
    watching.lastStepClock = frameClock;
    appState = kAppReplay;
}

void forgetWatchedReplay() {
    watching.playback.reset();
}

void stopWatchingReplay() {
    forgetWatchedReplay();
    // endsProgram is still valid here, as forgetWatchedReplay resets only the playback.
    if (watching.endsProgram) {
        quitRequested = 1;
    } else {
        appState = kAppResults;
    }
}

bool replayPaused() {
    return watching.paused;
}

bool replayFast() {
    return keyStateTable[kVkRight] == 1;
}

void updateReplay() {
    if (!watching.playback) {
        stopWatchingReplay();
        return;
    }
    if (takeKeyPress(keyStateTable, kVkEscape)) {
        stopWatchingReplay();
        return;
    }
    if (takeKeyPress(keyStateTable, kVkSpace)) {
        watching.paused = !watching.paused;
    }
    // A clock that went back counts as 0. The fast factor comes after this limit, so one step can
    // play up to 250 * 8 = 2000 ms.
    const int64_t elapsed =
        std::clamp<int64_t>(int64_t{frameClock} - watching.lastStepClock, 0, kMaxReplayStepMs);
    // Set while paused too, so time spent paused is not played afterwards.
    watching.lastStepClock = frameClock;
    if (!watching.paused) {
        watching.playback->advance(elapsed * (replayFast() ? kReplayFastFactor : 1));
    }
    // sinceEnd grows by the sped-up time: the 9000 ms hold lasts 1125 ms with the right arrow
    // held, and does not run while paused.
    if (watching.endsProgram && watching.playback->ended() &&
        watching.playback->sinceEnd() >= kReplayEndHoldMs) {
        quitRequested = 1;
    }
}
