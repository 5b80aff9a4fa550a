// Journals of play: committed journals replay to their recorded final state, so any change in
// game behaviour shows; and a recorded run replays to the same journal.
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/message_box.h"
#include "platform/virtual_keys.h"
#include "shell/journal.h"
#include "shell/main_loop.h"

#include "tests/support/committed_journals.h"
#include "tests/support/whole_program_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class JournalTest : public WholeProgramTest {
  protected:
    JournalTest() : WholeProgramTest("brik_journal") {}
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const fs::path kJournals = fs::path(BRIK_JOURNAL_DIR);

} // namespace

class CommittedJournal : public JournalTest, public ::testing::WithParamInterface<std::string> {};

// Every journal in the directory is replayed, and a journal without a recorded final state fails
// rather than passing on an empty comparison.
TEST_P(CommittedJournal, ReplaysToItsRecordedFinalState) {
    const fs::path expectedFile = kJournals / (GetParam() + ".expected");
    ASSERT_TRUE(fs::exists(expectedFile)) << expectedFile << " is missing";
    const std::string expected = readFile(expectedFile);
    ASSERT_FALSE(expected.empty()) << expectedFile << " is empty";
    Journal journal;
    ASSERT_TRUE(readJournal((kJournals / (GetParam() + ".journal")).string(), journal));
    std::string finalState;
    ASSERT_EQ(runBrikavela(replayHooks(journal, &finalState)), 0);
    EXPECT_EQ(finalState, expected);
    EXPECT_TRUE(fs::exists("results.dat"));
}

INSTANTIATE_TEST_SUITE_P(Play, CommittedJournal, ::testing::ValuesIn(committedJournals(kJournals)),
                         [](const auto& info) { return info.param; });

// A classic game with a game over, the name typed and the results shown; the same in colour; a
// tour of the options, a table, and a game paused and resumed, out through the exit question.
TEST(CommittedJournals, HoldTheThreeRecordedVisits) {
    const std::vector<std::string> names = committedJournals(kJournals);
    for (const char* visit : {"classic", "colour", "tour"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), visit), names.end()) << visit;
    }
}

namespace {

// A run of random keys over `frames` frames, recorded, written, read back and replayed while
// being recorded again: the replay ends in the same state and records the very same journal.
// Unpaced, the clock moves a random step each frame and the keys go anywhere; paced, the loop's
// waits move the clock, and the keys play a classic game. Returns the journal as recorded.
Journal recordAndReplay(PacingChoice pacing, int frameLimit) {
    std::mt19937 random(7);
    const bool paced = pacing == PacingChoice::Always;
    const std::vector<uint8_t> keys =
        paced ? std::vector<uint8_t>{kVkDown, kVkUp, kVkLeft, kVkRight, kVkA}
              : std::vector<uint8_t>{kVkReturn, kVkDown, kVkUp, kVkLeft, kVkRight, kVkEscape, kVkA};
    Journal recorded;
    std::string recordedState;
    LoopHooks hooks = recordingHooks(recorded, &recordedState);
    hooks.frameLimit = frameLimit;
    int posted = -1;
    setFakeClock(1000);
    choosePacingForTests(pacing);
    hooks.beforeMessage = [&](int frames) {
        if (frames == posted) {
            return;
        }
        posted = frames;
        const auto stepMs = static_cast<int32_t>(random() % 50);
        if (!paced) {
            advanceFakeClock(stepMs);
        } else if (frames >= 1 && frames <= 4) {
            // "Новая игра", then the classic game.
            postMessageForTests(
                {frames % 2 == 1 ? MessageKind::KeyDown : MessageKind::KeyUp, kVkReturn, false});
            return;
        }
        if (random() % 3 == 0) {
            uint8_t key = keys[random() % keys.size()];
            // The A key now and then as a Russian layout types it: "ф".
            const uint8_t letter = key == kVkA && random() % 2 ? 0xF4 : 0;
            postMessageForTests(
                {random() % 2 ? MessageKind::KeyDown : MessageKind::KeyUp, key, false, letter});
        }
        if (!paced && random() % 5 == 0) {
            // The mouse too: anywhere on the frame and beside it, moving, clicking, scrolling.
            Message pointer{MessageKind::Pointer, 0, false};
            pointer.pointer = static_cast<PointerAction>(random() % 5);
            pointer.x = static_cast<int16_t>(static_cast<int>(random() % 700) - 30);
            pointer.y = static_cast<int16_t>(static_cast<int>(random() % 540) - 30);
            postMessageForTests(pointer);
        }
        if (frames == frameLimit - 1) {
            postMessageForTests({MessageKind::Close, 0, false});
        }
    };
    EXPECT_EQ(runBrikavela(hooks), 0);
    choosePacingForTests(PacingChoice::Automatic);
    EXPECT_TRUE(writeJournal("run.journal", recorded));
    clearFakeClock();

    Journal loaded;
    EXPECT_TRUE(readJournal("run.journal", loaded));
    EXPECT_EQ(loaded.seed, recorded.seed);
    EXPECT_EQ(loaded.events.size(), recorded.events.size());

    // Replaying while recording again gives the very same journal.
    Journal again;
    std::string replayedState;
    LoopHooks replay = replayHooks(loaded, &replayedState);
    LoopHooks recorder = recordingHooks(again);
    replay.onClock = recorder.onClock;
    replay.onIdleUpdate = recorder.onIdleUpdate;
    replay.onSeed = recorder.onSeed;
    replay.onMessage = recorder.onMessage;
    EXPECT_EQ(runBrikavela(replay), 0);
    EXPECT_EQ(replayedState, recordedState);
    EXPECT_TRUE(writeJournal("again.journal", again));
    EXPECT_EQ(readFile("again.journal"), readFile("run.journal"));
    return recorded;
}

} // namespace

TEST_F(JournalTest, ARecordedRunReplaysToTheSameJournalAndState) {
    recordAndReplay(PacingChoice::Automatic, 600);
    EXPECT_NE(readFile("run.journal").find("M D 65 0 244\n"), std::string::npos)
        << "no key-down with a layout's letter was recorded";
    EXPECT_NE(readFile("run.journal").find("M O 1 "), std::string::npos) << "no click was recorded";
}

// Paced, in a game, the loop runs an update step every millisecond between frames; the journal
// keeps each stretch of them as one run, and the replay reads the same clock values in the same
// steps.
TEST_F(JournalTest, APacedRunKeepsItsIdleUpdatesAsRunsAndReplaysTheSame) {
    constexpr int kFrames = 300;
    const Journal recorded = recordAndReplay(PacingChoice::Always, kFrames);
    int64_t idleUpdates = 0;
    size_t runs = 0;
    size_t frames = 0;
    for (const JournalEvent& e : recorded.events) {
        if (e.kind == JournalEvent::IdleRun) {
            idleUpdates += e.count;
            ++runs;
        }
        if (e.kind == JournalEvent::TakeMessage && e.message.kind == MessageKind::Paint) {
            ++frames;
        }
    }
    // Paint messages: the frame limit counts the frames of tapped keys too.
    EXPECT_LE(frames, static_cast<size_t>(kFrames));
    EXPECT_GT(frames, static_cast<size_t>(kFrames - 20));
    // Some 16 update steps between two frames at 60 Hz, kept as one run.
    EXPECT_GT(idleUpdates, static_cast<int64_t>(15 * frames));
    EXPECT_LE(runs, frames + 10);
}

TEST_F(JournalTest, MalformedJournalsAreRefused) {
    const char* bad[] = {"",
                         "not a journal\nseed 1\n",
                         "brikavela-journal 1\nseed x\n",
                         "brikavela-journal 1\nseed 1\nM D 300 0\n",
                         "brikavela-journal 1\nseed 1\nM Q 13 0\n",
                         "brikavela-journal 1\nseed 1\nM D 65 0 300\n",
                         "brikavela-journal 1\nseed 1\nM D 65 0 0\n",
                         "brikavela-journal 1\nseed 1\nM D 65 0 x\n",
                         "brikavela-journal 1\nseed 1\nT\n",
                         "brikavela-journal 1\nseed 1\nR 5\n",
                         "brikavela-journal 1\nseed 1\nR 5 0\n",
                         "brikavela-journal 1\nseed 1\nR 5 -3\n",
                         "brikavela-journal 1\nseed 1\nR 2147483000 1000\n",
                         "brikavela-journal 1\nseed 1\nZ\n",
                         "brikavela-journal 1\nseed 1\nM O 5 10 10\n",
                         "brikavela-journal 1\nseed 1\nM O 1 10\n",
                         "brikavela-journal 1\nseed 1\nM O 1 40000 10\n",
                         "brikavela-journal 1\nseed 1\nM O 1 10 -40000\n"};
    for (const char* text : bad) {
        std::ofstream("bad.journal") << text;
        Journal journal;
        EXPECT_FALSE(readJournal("bad.journal", journal)) << text;
    }
}
