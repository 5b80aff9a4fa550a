// Replays through the real loop: the bot's games of both types, the committed journals and random
// play are recorded and play again frame for frame; each result keeps its replay beside the
// results file, loses it with its row, and keeps the results when the replay cannot be saved; a
// replay file plays alone and ends.
#include "game/game_record.h"
#include "game/game_start.h"
#include "game/replay_format.h"
#include "game/replay_playback.h"
#include "menu/menu_tree.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/virtual_keys.h"
#include "scores/high_scores.h"
#include "scores/replay_files.h"
#include "shell/journal.h"
#include "shell/main_loop.h"
#include "shell/replays.h"
#include "state/app_state.h"
#include "state/menu_state.h"

#include "tests/support/committed_journals.h"
#include "tests/support/file_bytes.h"
#include "tests/support/replay_check.h"
#include "tests/support/whole_program_test.h"
#include "tools/bot_session.h"
#include "tools/frame_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int32_t kFrameMs = 30;
constexpr const char* kReplayFolder = "results.dat.replays";
// The random generator's seed of the bot's runs, so that each plays the same games every time
// (the bot may lose a game before it reaches its target).
constexpr uint32_t kBotSeed = 20261225;

class ReplayLoop : public WholeProgramTest {
  protected:
    ReplayLoop() : WholeProgramTest("brik_replay_loop") {}
    void SetUp() override {
        WholeProgramTest::SetUp();
        setFakeClock(100000);
    }
};

// The replay files in the folder beside results.dat, by name.
std::vector<std::string> replayFiles() {
    std::vector<std::string> files;
    std::error_code none;
    for (const auto& entry : fs::directory_iterator(kReplayFolder, none)) {
        files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The row of a table holding this name and score, or -1.
int rowOf(int gameType, const std::string& name, int32_t score) {
    const HighScoreTable& table = *highScoreTableOf(gameType);
    for (int row = 0; row < kHighScoreRows; ++row) {
        if (name == table[row].name && table[row].score == score) {
            return row;
        }
    }
    return -1;
}

// A tape as kept, with the parts only the saving adds taken away.
ReplayTape asRecorded(ReplayTape tape) {
    tape.playerName.clear();
    tape.recordedAt = 0;
    return tape;
}

} // namespace

class BotReplay : public ReplayLoop, public ::testing::WithParamInterface<int8_t> {};

// The bot plays a game to its end and records its name: the game's tape plays again to the state
// of every frame it was shown in and to its recorded end, and the file kept beside the results is
// that tape with the result's name, belonging to the result's row.
TEST_P(BotReplay, PlaysAgainFrameForFrameAndIsKeptWithItsRow) {
    const int8_t gameType = GetParam();
    const std::string name = gameType == 0 ? "Bot Classic" : "Bot Colour";
    BotSession run(gameType, gameType == 0 ? 4 : 60, name);
    RecordedFrames frames;
    LoopHooks hooks;
    hooks.seed = kBotSeed;
    hooks.frameLimit = 60000;
    hooks.beforeMessage = postEachFrame(kFrameMs, [&run] { return run.next(); });
    hooks.afterFrame = [&](int) { frames.note(gameRecorder()); };
    ASSERT_EQ(runBrikavela(hooks), 0);
    ASSERT_EQ(run.phase(), BotSession::Done);

    EXPECT_FALSE(frames.sawGiveUp());
    EXPECT_EQ(frames.games(), 1);
    EXPECT_EQ(frames.finishedGames(), 1);
    EXPECT_GT(frames.frames(), 100u);
    EXPECT_TRUE(frames.allPlayAgain());

    const std::vector<std::string> files = replayFiles();
    ASSERT_EQ(files.size(), 1u);
    ReplayTape kept;
    ASSERT_TRUE(loadReplayFile(files[0], kept).loaded);
    EXPECT_EQ(asRecorded(kept), asRecorded(frames.lastTape()));
    EXPECT_EQ(kept.gameType, gameType);
    EXPECT_EQ(kept.end.score, run.finalScore());
    EXPECT_EQ(name.rfind(kept.playerName, 0), 0u) << kept.playerName;
    EXPECT_FALSE(kept.playerName.empty());

    resetHighScores();
    ASSERT_TRUE(loadHighScores());
    const int row = rowOf(gameType, kept.playerName, kept.end.score);
    ASSERT_GE(row, 0);
    EXPECT_EQ(rowReplayFile(gameType, row), files[0]);
    EXPECT_EQ(rowReplayFile(gameType, row == 0 ? 1 : 0), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(BothTypes, BotReplay, ::testing::Values(int8_t{0}, int8_t{1}),
                         [](const auto& info) { return info.param == 0 ? "Classic" : "Colour"; });

namespace {

const fs::path kJournals = fs::path(BRIK_JOURNAL_DIR);

} // namespace

class JournalReplay : public ReplayLoop, public ::testing::WithParamInterface<std::string> {};

// The committed journals played through the loop record their games, and each game plays again
// frame for frame. A journal's finished game keeps the very replay committed beside it, which
// thereby also holds this build to the file format and the game's rules.
TEST_P(JournalReplay, RecordsItsGamesFrameForFrame) {
    Journal journal;
    ASSERT_TRUE(readJournal((kJournals / (GetParam() + ".journal")).string(), journal));
    RecordedFrames frames;
    LoopHooks hooks = replayHooks(journal);
    hooks.afterFrame = [&](int) { frames.note(gameRecorder()); };
    ASSERT_EQ(runBrikavela(hooks), 0);
    EXPECT_FALSE(frames.sawGiveUp());
    ASSERT_EQ(frames.games(), 1);
    EXPECT_GT(frames.frames(), 50u);
    EXPECT_TRUE(frames.allPlayAgain());

    const fs::path committed = kJournals / (GetParam() + ".replay");
    if (GetParam() == "tour") {
        // Paused, resumed and left unfinished: recorded, but no result to keep.
        EXPECT_EQ(frames.finishedGames(), 0);
        EXPECT_TRUE(replayFiles().empty());
        EXPECT_FALSE(fs::exists(committed));
        return;
    }
    EXPECT_EQ(frames.finishedGames(), 1);
    const std::vector<std::string> files = replayFiles();
    ASSERT_EQ(files.size(), 1u);
    ReplayTape made;
    ASSERT_TRUE(loadReplayFile(files[0], made).loaded);
    ReplayTape expected;
    const ReplayFileLoad load = loadReplayFile(committed.string(), expected);
    ASSERT_TRUE(load.loaded) << committed << " problem " << static_cast<int>(load.problem);
    made.recordedAt = expected.recordedAt;
    EXPECT_EQ(made, expected);
}

INSTANTIATE_TEST_SUITE_P(Play, JournalReplay, ::testing::ValuesIn(committedJournals(kJournals)),
                         [](const auto& info) { return info.param; });

namespace {

// The bot plays one game of the type in a run of its own, in the working directory, and records
// its result under the name.
void playBotGame(int8_t gameType, const std::string& name) {
    BotSession run(gameType, gameType == 0 ? 4 : 60, name);
    LoopHooks hooks;
    hooks.seed = kBotSeed;
    hooks.frameLimit = 60000;
    hooks.beforeMessage = postEachFrame(kFrameMs, [&run] { return run.next(); });
    ASSERT_EQ(runBrikavela(hooks), 0);
    ASSERT_EQ(run.phase(), BotSession::Done);
}

// A bot game's replay, made in a run of its own and read back; the run leaves nothing behind.
ReplayTape botGameReplay(int8_t gameType) {
    playBotGame(gameType, "Shown");
    ReplayTape tape;
    const std::vector<std::string> files = replayFiles();
    EXPECT_EQ(files.size(), 1u);
    if (!files.empty()) {
        EXPECT_TRUE(loadReplayFile(files[0], tape).loaded);
    }
    fs::remove_all(kReplayFolder);
    fs::remove("results.dat");
    return tape;
}

// Tables of low results, so that any game the bot finishes takes the top row.
void writeLowTables() {
    resetHighScores();
    for (int type = 0; type < 2; ++type) {
        for (int row = 0; row < kHighScoreRows; ++row) {
            std::strcpy((*highScoreTableOf(type))[row].name, "Low");
            (*highScoreTableOf(type))[row].score = 1;
        }
    }
    std::vector<uint8_t> bytes(kResultsFileSize);
    encodeHighScores(bytes.data());
    writeFileBytes("results.dat", bytes);
}

} // namespace

namespace {

int soakFrames() {
    const char* frames = std::getenv("BRIK_REPLAY_SOAK_FRAMES");
    return frames != nullptr ? std::atoi(frames) : 5000;
}

} // namespace

// Random keys over every screen, Escape, Enter and minimising among them, with visits now and then
// to a new game or to the top row of a table and its replay (each table's top row is a bot game
// of an earlier run): every game recorded plays again frame for frame, also the ones paused while
// a replay of another was watched.
TEST_F(ReplayLoop, SoakOfRandomPlayIsRecordedFrameForFrame) {
    writeLowTables();
    playBotGame(0, "Top");
    playBotGame(1, "Top");
    ASSERT_EQ(replayFiles().size(), 2u);
    const int limit = soakFrames();
    std::mt19937 random(90210);
    const uint8_t keys[] = {kVkUp,     kVkDown,   kVkLeft, kVkRight, kVkReturn,
                            kVkEscape, kVkSpace,  kVkDown, kVkDown,  kVkLeft,
                            kVkRight,  kVkReturn, kVkA,    kVkRight, kVkUp};
    // Visits now and then from the menu: a new game, or a table's top row and its replay.
    constexpr int kVisitEvery = 500;
    constexpr int kNewGameEntry = 0;
    constexpr int kBestResultsEntry = 2;
    std::vector<std::vector<Message>> visit;
    RecordedFrames frames;
    int posted = -1;
    int minimisedFor = 0;
    int visits = 0;
    std::vector<uint8_t> screensSeen(4, 0);
    LoopHooks hooks;
    hooks.frameLimit = limit;
    hooks.beforeMessage = [&](int drawn) {
        if (minimisedFor > 0) {
            advanceFakeClock(static_cast<int32_t>(random() % 2000));
            if (--minimisedFor == 0) {
                simulateMinimiseForTests(false);
            }
            return;
        }
        if (drawn == posted) {
            return;
        }
        posted = drawn;
        // Long steps now and then, as a slow machine takes them: games end sooner.
        advanceFakeClock(static_cast<int32_t>(random() % (random() % 4 == 0 ? 400 : 60)));
        if (visit.empty() && appState == kAppMenu && drawn / kVisitEvery > visits) {
            // Every other visit starts a new game, the others watch a table's top row.
            const bool newGame = visits % 2 == 0;
            ++visits;
            menuDepth = 0;
            menuSelection[0] = newGame ? kNewGameEntry : kBestResultsEntry;
            const uint8_t which = random() % 2 == 0 ? kVkUp : kVkDown;
            std::vector<uint8_t> taps = {kVkReturn, which, kVkReturn};
            if (!newGame) {
                taps.insert(taps.end(), {kVkDown, kVkSpace});
            }
            for (uint8_t key : taps) {
                visit.push_back({{MessageKind::KeyDown, key, false}});
                visit.push_back({{MessageKind::KeyUp, key, false}});
            }
        }
        if (!visit.empty()) {
            for (const Message& m : visit.front()) {
                postMessageForTests(m);
            }
            visit.erase(visit.begin());
            return;
        }
        const unsigned roll = random() % 1000;
        if (roll < 300) {
            postMessageForTests({MessageKind::KeyDown, keys[random() % std::size(keys)], false});
        } else if (roll < 560) {
            postMessageForTests({MessageKind::KeyUp, keys[random() % std::size(keys)], false});
        } else if (roll < 563 && drawn > 500) {
            simulateMinimiseForTests(true);
            minimisedFor = 3;
        }
        // Keep the exit question from ending the run early.
        if (menuDepth == 1 && menuStack[1] != nullptr && menuStack[1]->itemCount == 2) {
            menuSelection[1] = 1;
        }
    };
    hooks.afterFrame = [&](int) {
        screensSeen[appState] = 1;
        frames.note(gameRecorder());
    };
    ASSERT_EQ(runBrikavela(hooks), 0);
    EXPECT_FALSE(frames.sawGiveUp());
    EXPECT_TRUE(frames.allPlayAgain());
    if (limit >= 3000) {
        EXPECT_GE(frames.games(), 3);
        EXPECT_GE(frames.finishedGames(), 1);
        EXPECT_TRUE(screensSeen[kAppReplay]) << "no replay was watched";
    }
    RecordProperty("games", frames.games());
    RecordProperty("finished games", frames.finishedGames());
    RecordProperty("frames checked", static_cast<int>(frames.frames()));
}

namespace {

// Two bot games one after the other in one run, the second playing on to more points than the
// first made.
class TwoBotGames {
  public:
    TwoBotGames(int8_t gameType, int32_t firstTarget)
        : gameType_(gameType),
          current_(std::make_unique<BotSession>(gameType, firstTarget, "First")) {}

    std::vector<Message> next() {
        std::vector<Message> messages = current_->next();
        const bool done = !messages.empty() && messages.back().kind == MessageKind::Close;
        if (done && second_ == nullptr) {
            firstScore_ = current_->finalScore();
            filesAfterFirst_ = replayFiles();
            second_ = std::make_unique<BotSession>(gameType_, firstScore_ + 2, "Second");
            current_.swap(second_);
            messages.pop_back();
        }
        return messages;
    }

    int32_t firstScore() const { return firstScore_; }
    int32_t secondScore() const { return current_->finalScore(); }
    const std::vector<std::string>& filesAfterFirst() const { return filesAfterFirst_; }

  private:
    int8_t gameType_;
    std::unique_ptr<BotSession> current_;
    std::unique_ptr<BotSession> second_;
    int32_t firstScore_ = -1;
    std::vector<std::string> filesAfterFirst_;
};

// Results that leave only row 19 of the classic table for the bot's scores.
void writeTablesWithRoomAtTheBottom() {
    resetHighScores();
    for (int row = 0; row < kHighScoreRows - 1; ++row) {
        std::strcpy(classicHighScores[row].name, "Top");
        classicHighScores[row].score = 1000 - row;
    }
    classicHighScores[kHighScoreRows - 1].score = 1;
    std::vector<uint8_t> bytes(kResultsFileSize);
    encodeHighScores(bytes.data());
    writeFileBytes("results.dat", bytes);
}

} // namespace

// The first result takes the last row and keeps its replay; the second pushes it off the table,
// and its replay goes with it.
TEST_F(ReplayLoop, ARowPushedOffTheTableLosesItsReplay) {
    // The bot may lose a game before its target: the first seed whose two games enter the table
    // one after the other, the second with more points, is the run looked at.
    std::unique_ptr<TwoBotGames> played;
    for (uint32_t seed = kBotSeed; seed < kBotSeed + 8 && played == nullptr; ++seed) {
        fs::remove_all(kReplayFolder);
        writeTablesWithRoomAtTheBottom();
        auto games = std::make_unique<TwoBotGames>(0, 4);
        LoopHooks hooks;
        hooks.seed = seed;
        hooks.frameLimit = 80000;
        hooks.beforeMessage = postEachFrame(kFrameMs, [&games] { return games->next(); });
        ASSERT_EQ(runBrikavela(hooks), 0);
        if (games->firstScore() > 1 && games->secondScore() > games->firstScore()) {
            played = std::move(games);
        }
    }
    ASSERT_NE(played, nullptr) << "no seed gave two games that enter the table in turn";
    const TwoBotGames& games = *played;
    ASSERT_EQ(games.filesAfterFirst().size(), 1u);

    const std::vector<std::string> files = replayFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(files[0], games.filesAfterFirst()[0]);
    ReplayTape kept;
    ASSERT_TRUE(loadReplayFile(files[0], kept).loaded);
    EXPECT_EQ(kept.playerName, "Second");
    EXPECT_EQ(kept.end.score, games.secondScore());
    resetHighScores();
    ASSERT_TRUE(loadHighScores());
    EXPECT_EQ(rowOf(0, "First", games.firstScore()), -1);
    EXPECT_EQ(rowOf(0, "Second", games.secondScore()), kHighScoreRows - 1);
}

// A result equal to one the table holds under the same name goes below it; on the results screen
// after the game, the first arrow marks the new, lower row, not the older one alike.
TEST_F(ReplayLoop, TheFirstArrowAfterAResultMarksItBelowAnEqualOlderOne) {
    constexpr int32_t kScore = 30;
    resetHighScores();
    for (int row = 0; row < kHighScoreRows; ++row) {
        std::strcpy(colourHighScores[row].name, row == 4 ? "Tie" : "Other");
        colourHighScores[row].score = row <= 4 ? kScore + 40 - 10 * row : kScore - row;
    }
    ASSERT_EQ(colourHighScores[4].score, kScore);
    std::vector<uint8_t> bytes(kResultsFileSize);
    encodeHighScores(bytes.data());
    writeFileBytes("results.dat", bytes);

    int frame = 0;
    int8_t marked = kNoMarkedRow;
    LoopHooks hooks;
    hooks.frameLimit = 2000;
    hooks.afterFrame = [&](int drawn) {
        if (drawn == 1) {
            // A colour game of kScore points ends: a cell above the well, as a last lock leaves.
            startGame(kStartColourAction);
            GameRecord& record = playerRecord(0);
            record.score = kScore;
            record.board.cells[boardIndex(0, currentLevel(record).height)] = 1;
            checkGameOver(0);
            record.gameOverTime -= 5000; // the name box is open
        }
        if (appState == kAppResults && resultsMarkedRow != kNoMarkedRow) {
            marked = resultsMarkedRow;
            quitRequested = 1;
        }
    };
    hooks.beforeMessage = postEachFrame(kFrameMs, [&] {
        ++frame;
        std::vector<Message> keys;
        auto tap = [&keys](uint8_t key) {
            keys.push_back({MessageKind::KeyDown, key, false});
            keys.push_back({MessageKind::KeyUp, key, false});
        };
        if (frame == 3) {
            keys.push_back({MessageKind::KeyDown, kVkShift, false});
            tap('T');
            keys.push_back({MessageKind::KeyUp, kVkShift, false});
        } else if (frame == 4) {
            tap('I');
        } else if (frame == 5) {
            tap('E');
        } else if (frame == 6) {
            tap(kVkReturn);
        } else if (frame == 8) {
            tap(kVkDown);
        }
        return keys;
    });
    ASSERT_EQ(runBrikavela(hooks), 0);
    EXPECT_EQ(marked, 5);
    resetHighScores();
    ASSERT_TRUE(loadHighScores());
    EXPECT_STREQ(colourHighScores[4].name, "Tie");
    EXPECT_STREQ(colourHighScores[5].name, "Tie");
    EXPECT_EQ(colourHighScores[5].score, kScore);
}

// A run that ends while the name is still being typed records the result as the player left it,
// and keeps its replay with it under that name.
TEST_F(ReplayLoop, AResultKeptAtTheEndOfARunKeepsItsReplay) {
    BotSession run(0, 4, "Gone");
    LoopHooks hooks;
    hooks.seed = kBotSeed;
    hooks.frameLimit = 60000;
    hooks.beforeMessage = postEachFrame(kFrameMs, [&run]() -> std::vector<Message> {
        if (run.phase() == BotSession::Naming) {
            return {{MessageKind::Close, 0, false}};
        }
        return run.next();
    });
    ASSERT_EQ(runBrikavela(hooks), 0);
    ASSERT_EQ(run.phase(), BotSession::Naming);
    const std::vector<std::string> files = replayFiles();
    ASSERT_EQ(files.size(), 1u);
    ReplayTape kept;
    ASSERT_TRUE(loadReplayFile(files[0], kept).loaded);
    EXPECT_EQ(kept.end.score, run.finalScore());
    resetHighScores();
    ASSERT_TRUE(loadHighScores());
    const int row = rowOf(0, kept.playerName, kept.end.score);
    ASSERT_GE(row, 0) << "the name as typed: \"" << kept.playerName << "\"";
    EXPECT_EQ(rowReplayFile(0, row), files[0]);
}

// A file where the replay folder should be: the replay is not saved, the result is, and the file
// is left as it was.
TEST_F(ReplayLoop, AReplayFolderThatCannotBeMadeKeepsTheResults) {
    const std::vector<uint8_t> inTheWay = {'m', 'i', 'n', 'e'};
    writeFileBytes(kReplayFolder, inTheWay);
    BotSession run(0, 4, "Kept");
    LoopHooks hooks;
    hooks.seed = kBotSeed;
    hooks.frameLimit = 60000;
    hooks.beforeMessage = postEachFrame(kFrameMs, [&run] { return run.next(); });
    testing::internal::CaptureStderr();
    const int status = runBrikavela(hooks);
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_EQ(status, 0);
    ASSERT_EQ(run.phase(), BotSession::Done);
    EXPECT_NE(errors.find("the replay of the result was not saved"), std::string::npos) << errors;
    EXPECT_EQ(readFileBytes(kReplayFolder), inTheWay);
    resetHighScores();
    ASSERT_TRUE(loadHighScores());
    EXPECT_GE(rowOf(0, "Kept", run.finalScore()), 0);
}

// Every replay the loader takes ends by itself, also one whose game ends at the very top of the
// clock, where the recorded game's clock can go no further: the hold after its end is the
// watcher's time.
TEST_F(ReplayLoop, AReplayEndingAtTheTopOfTheClockStillEnds) {
    const ReplayTape tape = botGameReplay(0);
    ASSERT_FALSE(tape.events.empty());
    int64_t recorded = 0;
    ReplayEventReader reader(tape.events);
    for (ReplayEvent event; reader.next(event);) {
        recorded += event.delta;
    }
    for (int64_t beforeTheTop : {int64_t{0}, int64_t{1}, int64_t{4000}, kReplayEndHoldMs - 1}) {
        SCOPED_TRACE(std::to_string(beforeTheTop) + " ms before the top");
        ReplayTape shifted = tape;
        shifted.startClock =
            static_cast<int32_t>(std::numeric_limits<int32_t>::max() - recorded - beforeTheTop);
        const std::vector<uint8_t> bytes = encodeReplay(shifted);
        ReplayTape loaded;
        ASSERT_EQ(decodeReplay(bytes.data(), bytes.size(), loaded), ReplayProblem::None);
        LoopHooks hooks;
        hooks.frameLimit = static_cast<int>(
            2 * (recorded + kReplayEndHoldMs + 2 * kMaxReplayQuietMs + 1000) / kFrameMs);
        hooks.beforeMessage = postEachFrame(kFrameMs, [] { return std::vector<Message>{}; });
        ASSERT_EQ(runBrikavela(hooks, DisplayStart::Windowed, &loaded), 0);
        EXPECT_LT(framesDrawn(), hooks.frameLimit);
        EXPECT_GE(int64_t{framesDrawn()} * kFrameMs, kReplayEndHoldMs);
    }
}

// A replay shown alone plays to its end, holds it for a while and ends the run by itself; the
// results file is neither read nor written. Escape ends it at once.
TEST_F(ReplayLoop, AReplayShownAloneEndsWithItsGameOrOnEscape) {
    const ReplayTape tape = botGameReplay(1);
    ASSERT_FALSE(tape.events.empty());
    bool matched = false;
    bool sawReplay = true;
    LoopHooks hooks;
    hooks.frameLimit = 100000;
    hooks.beforeMessage = postEachFrame(kFrameMs, [] { return std::vector<Message>{}; });
    hooks.afterFrame = [&](int) {
        const ReplayPlayback* playback = watchedReplay();
        sawReplay = sawReplay && appState == kAppReplay && playback != nullptr;
        matched = playback != nullptr && playback->ended() && playback->matches();
    };
    ASSERT_EQ(runBrikavela(hooks, DisplayStart::Windowed, &tape), 0);
    EXPECT_TRUE(sawReplay);
    EXPECT_TRUE(matched);
    EXPECT_LT(framesDrawn(), hooks.frameLimit);
    // The game's own time, then the hold at its end, at one frame per kFrameMs.
    const int64_t shown = int64_t{framesDrawn()} * kFrameMs;
    EXPECT_GE(shown, tape.end.playingTime + kReplayEndHoldMs - kFrameMs);
    EXPECT_LE(shown, tape.end.playingTime + kReplayEndHoldMs + 2 * kMaxReplayQuietMs + 1000);
    EXPECT_FALSE(fs::exists("results.dat"));
    EXPECT_FALSE(fs::exists(kReplayFolder));

    LoopHooks escape;
    escape.frameLimit = 100000;
    int frame = 0;
    escape.beforeMessage = postEachFrame(kFrameMs, [&frame] {
        return ++frame == 20 ? std::vector<Message>{{MessageKind::KeyDown, kVkEscape, false}}
                             : std::vector<Message>{};
    });
    ASSERT_EQ(runBrikavela(escape, DisplayStart::Windowed, &tape), 0);
    EXPECT_LE(framesDrawn(), 22);
    EXPECT_FALSE(fs::exists("results.dat"));
}
