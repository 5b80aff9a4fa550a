/*
 * Builds a tape of the running game by comparing what stood before an update step with what stands
 * after it. The calls must come as beforeUpdate, afterUpdate, afterFrame: the first saves a
 * snapshot, the second tells a start, a return from the menu or a changed game apart, and the
 * third notices messages that left the log since. Each event passes through addEvent, which writes
 * it to the tape and plays it in the follower game. A follower that differs from the real game
 * ends the recording, and a later start begins afresh.
 */
#include "game/replay_recorder.h"

#include "platform/random.h"
#include "platform/virtual_keys.h"
#include "state/app_state.h"
#include "state/key_tables.h"

#include <cstring>

namespace {

bool entrySet(int32_t key) {
    // The key codes come from the game record, so one outside the table counts as not held instead
    // of reading past it.
    return key >= 0 && key < kKeyTableSize && keyStateTable[key] != 0;
}

bool samePiece(const PieceSlot& a, const PieceSlot& b) {
    return a.rows == b.rows && a.columns == b.columns && a.pivotColumn == b.pivotColumn &&
           a.pivotRow == b.pivotRow && std::memcmp(a.cells, b.cells, sizeof a.cells) == 0 &&
           a.reserved == b.reserved && a.column == b.column && a.row == b.row;
}

bool sameMessages(const ScoreMessageLog& a, const ScoreMessageLog& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const ScoreMessage& x = a[i];
        const ScoreMessage& y = b[i];
        if (x.text != y.text || x.addedAt != y.addedAt || x.duration != y.duration ||
            x.colour.red != y.colour.red || x.colour.green != y.colour.green ||
            x.colour.blue != y.colour.blue) {
            return false;
        }
    }
    return true;
}

// The real game is on: shown, not over.
bool realGamePlaying() {
    return gameRecord != nullptr && appState == kAppGame && gameRecord->gameOver == 0;
}

} // namespace

bool sameGame(const GameRecord& a, const GameRecord& b) {
    // gameOver is compared before gameOverTime, so testing the flag of one record is enough: the
    // time counts only when both games are over.
    return std::memcmp(a.board.cells, b.board.cells, sizeof a.board.cells) == 0 &&
           std::memcmp(a.edges, b.edges, sizeof a.edges) == 0 && samePiece(a.current, b.current) &&
           samePiece(a.next, b.next) && a.score == b.score && a.startTime == b.startTime &&
           a.lastStepTime == b.lastStepTime && a.modeIndex == b.modeIndex &&
           a.levelIndex == b.levelIndex && a.gameOver == b.gameOver &&
           (a.gameOver == 0 || a.gameOverTime == b.gameOverTime) &&
           sameMessages(a.messages, b.messages);
}

// Needs a game record; both callers make sure of one first. With the window active and only the
// left key held the result is 0x20 | 0x02 = 0x22.
uint8_t ReplayRecorder::realInputs() const {
    const GameRecord& record = *gameRecord;
    uint8_t bits = windowActive != 0 ? kReplayActiveBit : 0;
    bits |= entrySet(kVkEscape) ? kReplayEscapeBit : 0;
    bits |= entrySet(record.keyLeft) ? kReplayLeftBit : 0;
    bits |= entrySet(record.keyRight) ? kReplayRightBit : 0;
    bits |= entrySet(record.keyDown) ? kReplayDownBit : 0;
    bits |= entrySet(record.keyRotate) ? kReplayRotateBit : 0;
    return bits;
}

void ReplayRecorder::reset() {
    state_ = State::Idle;
    tape_ = ReplayTape{};
    messagesAfterUpdate_.reset();
}

// The random state has to be taken before the step: a start draws its pieces during the step, and
// the tape must hold the state ahead of the first draw.
void ReplayRecorder::beforeUpdate() {
    appStateBefore_ = appState;
    randomBefore_ = randomGeneratorState();
    drawsBefore_ = randomDrawCount();
    fedBefore_ = randomValuesFed();
    playingBefore_ = state_ == State::Recording && realGamePlaying();
    if (playingBefore_) {
        inputsBefore_ = realInputs();
        lastStepBefore_ = gameRecord->lastStepTime;
    }
}

// Checked before each delta is computed: deltas are unsigned, so a clock 5 ms back would become
// 4294967291. An equal clock is fine and gives 0.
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
    const bool followed = frameClock >= 0 && sameGame(follower_.record(), record);
    state_ = followed ? State::Recording : State::GivenUp;
}

// Moves lastClock_ to now, so the caller must have worked out the delta already. May give the game
// up, so state_ has to be tested again afterwards.
void ReplayRecorder::addEvent(const ReplayEvent& event) {
    ReplayEventWriter(tape_.events).add(event);
    lastClock_ = frameClock;
    const bool followed = follower_.apply(event) && sameGame(follower_.record(), *gameRecord);
    if (!followed || tape_.events.size() > kMaxRecordedEventBytes) {
        state_ = State::GivenUp;
        tape_ = ReplayTape{};
    }
}

void ReplayRecorder::afterUpdate() {
    // Dropped first, so that afterFrame never compares against the count of an earlier step.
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
        // An unchanged step leaves lastClock_ alone, so the next delta spans it: after an event at
        // 1000 and idle steps at 1016 and 1032, a change at 1048 is written with delta 48.
        const bool changed = realInputs() != inputsBefore_ ||
                             gameRecord->lastStepTime != lastStepBefore_ ||
                             gameRecord->gameOver != 0 || appState != kAppGame;
        if (changed && clockWentBack()) {
            state_ = State::GivenUp;
        } else if (changed) {
            ReplayEvent step{
                ReplayEvent::Update, static_cast<uint32_t>(frameClock - lastClock_), {}};
            // Inputs are written only when the follower does not hold them already, which keeps
            // such a step shorter.
            if (inputsBefore_ != follower_.inputs()) {
                step.inputs = inputsBefore_;
            }
            addEvent(step);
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
    // Only a log that shrank since the update step makes an event: 3 messages then and 2 now is an
    // expiry, 3 and 3 is nothing.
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

// Points into the recorder itself: the next start or reset changes the tape behind it.
const ReplayTape* ReplayRecorder::finishedTape() const {
    return state_ == State::Finished ? &tape_ : nullptr;
}
