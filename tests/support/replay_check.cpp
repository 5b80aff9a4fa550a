/*
 * Proves that recorded tapes reproduce their games. While the program runs, note() copies the
 * recorder's tape and stores, for each frame, the tape's length in bytes with a digest of the real
 * game. Afterwards allPlayAgain() feeds each tape to a fresh game up to those same lengths and
 * compares digests.
 */
#include "tests/support/replay_check.h"

#include "game/replay_game.h"
#include "game/replay_playback.h"
#include "state/app_state.h"

#include <string>

uint64_t gameDigest(const GameRecord& r) {
    uint64_t h = 1469598103934665603ull;
    // Each byte is xored in before the multiplication, so the order of bytes counts as well as
    // their values; the unsigned product wraps at 64 bits.
    auto mix = [&h](const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) {
            h = (h ^ bytes[i]) * 1099511628211ull;
        }
    };
    mix(r.board.cells, sizeof r.board.cells);
    mix(r.edges, sizeof r.edges);
    // Fields are mixed one by one, not as a whole struct, so padding cannot make equal pieces
    // differ.
    for (const PieceSlot* piece : {&r.current, &r.next}) {
        mix(piece->cells, sizeof piece->cells);
        mix(&piece->pivotColumn, 1);
        mix(&piece->pivotRow, 1);
        mix(&piece->column, 1);
        mix(&piece->row, 1);
    }
    // gameOverTime counts only once the game is over; before that a 0 takes its place, so a
    // leftover value makes no difference.
    for (int32_t v : {r.score, r.startTime, r.lastStepTime, int32_t{r.modeIndex},
                      int32_t{r.gameOver}, r.gameOver != 0 ? r.gameOverTime : 0}) {
        mix(&v, sizeof v);
    }
    for (const ScoreMessage& m : r.messages) {
        mix(m.text.data(), m.text.size());
        mix(&m.addedAt, sizeof m.addedAt);
        mix(&m.duration, sizeof m.duration);
        mix(&m.colour, sizeof m.colour);
    }
    return h;
}

namespace {

bool sameStart(const ReplayTape& a, const ReplayTape& b) {
    return a.gameType == b.gameType && a.randomState == b.randomState &&
           a.startClock == b.startClock;
}

} // namespace

void RecordedFrames::note(const ReplayRecorder& recorder) {
    sawGiveUp_ = sawGiveUp_ || recorder.gaveUp();
    const bool finished = recorder.finishedTape() != nullptr;
    if (!recorder.recording() && !finished) {
        return;
    }
    const ReplayTape& tape = recorder.tapeSoFar();
    // Within one game the tape only grows, so a shorter one means a new game even from an equal
    // start: 120 bytes held and 0 now opens a new entry.
    if (games_.empty() || !sameStart(games_.back().tape, tape) ||
        games_.back().tape.events.size() > tape.events.size()) {
        games_.push_back({tape, {}, false});
    }
    Game& game = games_.back();
    // The recorder may go on offering a finished tape in later frames; those no longer belong to
    // the game.
    if (game.finished) {
        return;
    }
    // Copies the tape only when it has grown, or at the finish, when its end data can change
    // without a new event.
    if (game.tape.events.size() != tape.events.size() || finished) {
        game.tape = tape;
    }
    // The frames that showed the game while it was on, and the one in which it ended.
    if (appState == kAppGame && gameRecord != nullptr) {
        game.frames.push_back({tape.events.size(), gameDigest(*gameRecord)});
    }
    game.finished = finished;
}

int RecordedFrames::finishedGames() const {
    int finished = 0;
    for (const Game& game : games_) {
        finished += game.finished ? 1 : 0;
    }
    return finished;
}

size_t RecordedFrames::frames() const {
    size_t frames = 0;
    for (const Game& game : games_) {
        frames += game.frames.size();
    }
    return frames;
}

::testing::AssertionResult RecordedFrames::allPlayAgain() const {
    // After a run the game's data is released; the replays need the rules and shapes.
    struct GameData {
        // Set before the constructor's body runs, and remembered so that the destructor, on every
        // return path, releases only what was built here.
        bool built = gameModes == nullptr;
        GameData() {
            if (built) {
                buildGameData();
            }
        }
        ~GameData() {
            if (built) {
                releaseGameData();
            }
        }
    } data;
    for (size_t g = 0; g < games_.size(); ++g) {
        const Game& game = games_[g];
        ReplayGame again;
        again.start(game.tape.gameType, game.tape.randomState, game.tape.startClock);
        ReplayEventReader reader(game.tape.events);
        for (size_t f = 0; f < game.frames.size(); ++f) {
            ReplayEvent event;
            // The reader keeps its place between frames. With frames noted at 0, 0 and 6 bytes,
            // the first two are compared before any event and the third after the events in those
            // 6 bytes.
            while (reader.position() < game.frames[f].eventBytes) {
                if (!reader.next(event) || !again.apply(event)) {
                    return ::testing::AssertionFailure()
                           << "game " << g << ": event refused before frame " << f;
                }
            }
            if (gameDigest(again.record()) != game.frames[f].digest) {
                return ::testing::AssertionFailure()
                       << "game " << g << ": frame " << f << " of " << game.frames.size()
                       << " differs (" << game.frames[f].eventBytes << " event bytes)";
            }
        }
        if (game.finished) {
            ReplayPlayback playback(game.tape);
            // Each step is 2^31, and at most four are taken, so a playback that never ends fails
            // the check instead of looping.
            for (int i = 0; i < 4 && !playback.ended(); ++i) {
                playback.advance(int64_t{1} << 31);
            }
            if (!playback.ended() || !playback.matches()) {
                return ::testing::AssertionFailure()
                       << "game " << g << ": the playback misses the recorded end";
            }
        }
    }
    return ::testing::AssertionSuccess();
}
