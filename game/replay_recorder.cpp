/*
 * Records the game in play as a tape and proves the tape by playing it at the same time.
 * beforeUpdate and afterUpdate must enclose the same update step, with afterFrame after them: the
 * first notes what the step may change, the second compares and writes an event, the third catches
 * messages that left the log later in the frame. Each event goes through addEvent, which also
 * applies it to follower_ and gives the tape up on a mismatch. A new start from the menu begins
 * again from any state.
 */
#include "game/replay_recorder.h"

#include "game/game_keys.h"

#include "platform/random.h"
#include "platform/virtual_keys.h"
#include "state/app_state.h"
#include "state/key_tables.h"

namespace {

// The real game is on: shown, not over.
bool realGamePlaying() {
    return gameRecord != nullptr && appState == kAppGame && gameRecord->gameOver == 0;
}

} // namespace

// Uses the same bits as ReplayGame::inputs, so the two bytes can be compared directly. gameRecord
// must not be null.
uint8_t ReplayRecorder::realInputs() const {
    uint8_t bits = windowActive != 0 ? kReplayActiveBit : 0;
    for (const MoveKey& move : moveKeysOf(*gameRecord)) {
        bits |= movePressed(keyStateTable, move) ? move.replayBit : 0;
    }
    return bits;
}

bool ReplayRecorder::followsTheRealGame() const {
    return sameGame(follower_.record(), *gameRecord) && follower_.flags() == realWorldFlags();
}

void ReplayRecorder::reset() {
    state_ = State::Idle;
    tape_ = ReplayTape{};
    messagesAfterUpdate_.reset();
}

void ReplayRecorder::beforeUpdate() {
    appStateBefore_ = appState;
    // Read before the step because a start draws from the generator: the tape needs the state from
    // before those draws.
    randomBefore_ = randomGeneratorState();
    drawsBefore_ = randomDrawCount();
    fedBefore_ = randomValuesFed();
    playingBefore_ = state_ == State::Recording && realGamePlaying();
    // The three values below are refreshed only during play, so afterUpdate reads them only when
    // playingBefore_ is true.
    if (playingBefore_) {
        inputsBefore_ = realInputs();
        flagsBefore_ = realWorldFlags();
        lastStepBefore_ = gameRecord->lastStepTime;
    }
}

bool ReplayRecorder::clockWentBack() const {
    return frameClock < lastClock_;
}

void ReplayRecorder::startTape() {
    const GameRecord& record = *gameRecord;
    tape_ = ReplayTape{};
    tape_.gameType = record.modeIndex;
    tape_.randomState = randomBefore_;
    tape_.startClock = frameClock;
    lastClock_ = frameClock;
    follower_.start(record.modeIndex, randomBefore_, frameClock);
    // With a start clock of at least 0, and events added only when the clock has not gone back,
    // frameClock - lastClock_ is never negative and cannot overflow.
    const bool followed = frameClock >= 0 && followsTheRealGame();
    state_ = followed ? State::Recording : State::GivenUp;
}

void ReplayRecorder::addEvent(const ReplayEvent& event) {
    ReplayEventWriter(tape_.events).add(event);
    lastClock_ = frameClock;
    // The follower is compared after each event, so a tape that drifts from the real game is
    // dropped at that event and not found out at playback.
    const bool followed = follower_.apply(event) && followsTheRealGame();
    if (!followed || tape_.events.size() > kMaxRecordedEventBytes) {
        state_ = State::GivenUp;
        tape_ = ReplayTape{};
    }
}

void ReplayRecorder::afterUpdate() {
    // Cleared first, so that no early return or change of screen leaves an old count for
    // afterFrame.
    messagesAfterUpdate_.reset();
    if (gameRecord == nullptr) {
        return;
    }
    // A game starts only through the menu, and only a start draws random numbers there: a
    // return to the game draws none. Values a test queued for the generator are no state a tape
    // can hold.
    if (appStateBefore_ == kAppMenu && appState == kAppGame) {
        if (randomDrawCount() != drawsBefore_ && fedBefore_) {
            state_ = State::GivenUp;
        } else if (randomDrawCount() != drawsBefore_) {
            startTape();
        } else if (state_ == State::Recording && follower_.waitingInMenu()) {
            if (clockWentBack()) {
                state_ = State::GivenUp;
            } else {
                addEvent({ReplayEvent::Resume, static_cast<uint32_t>(frameClock - lastClock_), {}});
            }
        }
    } else if (playingBefore_ && state_ == State::Recording) {
        // A step that moves the piece down sets the step time; any other one that acts takes a
        // key (the inputs change), ends the game or changes a flag of the game's world.
        const bool changed = realInputs() != inputsBefore_ || realWorldFlags() != flagsBefore_ ||
                             gameRecord->lastStepTime != lastStepBefore_ ||
                             gameRecord->gameOver != 0;
        // An unchanged step leaves lastClock_ alone and its time goes into the next delta: after
        // an event at 1000, idle steps at 1016 and 1032 and a change at 1048 give one event with
        // delta 48.
        if (changed && clockWentBack()) {
            state_ = State::GivenUp;
        } else if (changed) {
            ReplayEvent step{
                ReplayEvent::Update, static_cast<uint32_t>(frameClock - lastClock_), {}};
            // The follower still holds the keys as the last event left them; inputs are stored
            // only when the step saw something else.
            if (inputsBefore_ != follower_.inputs()) {
                step.inputs = inputsBefore_;
            }
            addEvent(step);
            // addEvent may just have given the tape up, so the state is checked again before the
            // end is stored.
            if (state_ == State::Recording && gameRecord->gameOver != 0) {
                tape_.end = endOfGame(*gameRecord);
                state_ = State::Finished;
            }
        }
    }
    if (state_ == State::Recording && realGamePlaying()) {
        messagesAfterUpdate_ = gameRecord->messages.size();
    }
}

void ReplayRecorder::afterFrame() {
    // Only a drop counts: 3 messages after the update and 2 now make an Expire event.
    if (state_ != State::Recording || !messagesAfterUpdate_ || !realGamePlaying() ||
        gameRecord->messages.size() >= *messagesAfterUpdate_) {
        return;
    }
    if (clockWentBack()) {
        state_ = State::GivenUp;
        return;
    }
    addEvent({ReplayEvent::Expire, static_cast<uint32_t>(frameClock - lastClock_), {}});
    messagesAfterUpdate_.reset();
}

const ReplayTape* ReplayRecorder::finishedTape() const {
    // Points at the recorder's own tape, which the next start or reset overwrites; copy it to keep
    // it longer.
    return state_ == State::Finished ? &tape_ : nullptr;
}
