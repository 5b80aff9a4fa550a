// Recorded games: the packing of their events, the replay file's bytes, the separate world a
// replay plays in, and random games recorded and played again step for step.
#include "tests/game/game_test_support.h"

#include "game/game_start.h"
#include "game/movement.h"
#include "game/replay_format.h"
#include "game/replay_game.h"
#include "game/replay_playback.h"
#include "game/replay_recorder.h"
#include "game/replay_tape.h"
#include "game/score_messages.h"
#include "platform/random.h"
#include "platform/virtual_keys.h"
#include "state/app_state.h"
#include "state/key_tables.h"
#include "state/menu_state.h"
#include "tests/support/replay_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

ReplayEvent step(uint32_t delta) {
    return {ReplayEvent::Update, delta, {}};
}
ReplayEvent stepWith(uint32_t delta, uint8_t inputs) {
    return {ReplayEvent::Update, delta, inputs};
}
ReplayEvent expire(uint32_t delta) {
    return {ReplayEvent::Expire, delta, {}};
}
ReplayEvent resume(uint32_t delta) {
    return {ReplayEvent::Resume, delta, {}};
}

Bytes packed(const ReplayEvent& event) {
    Bytes out;
    ReplayEventWriter(out).add(event);
    return out;
}

// ---- How events are packed: each one against its bytes written out by hand.

struct PackedCase {
    ReplayEvent event;
    Bytes bytes;
};

TEST(ReplayEvents, PackIntoTheirBytesAndBack) {
    const PackedCase cases[] = {
        {step(0), {0x00}},
        {step(26), {0x1A}},
        {step(127), {0x7F}},
        {step(128), {0xC0, 0x80, 0x01}},
        {step(1001), {0xC0, 0xE9, 0x07}},
        {stepWith(5, kReplayActiveBit | kReplayLeftBit), {0xA2, 0x05}},
        {stepWith(0, 0), {0x80, 0x00}},
        {stepWith(200, kReplayInputBits), {0xBF, 0xC8, 0x01}},
        {expire(300), {0xC1, 0xAC, 0x02}},
        {resume(0xFFFFFFFFu), {0xC2, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
    };
    Bytes all;
    for (const PackedCase& c : cases) {
        EXPECT_EQ(packed(c.event), c.bytes);
        all.insert(all.end(), c.bytes.begin(), c.bytes.end());
    }
    ReplayEventReader reader(all);
    for (const PackedCase& c : cases) {
        ReplayEvent event;
        ASSERT_TRUE(reader.next(event));
        EXPECT_EQ(event, c.event);
    }
    ReplayEvent extra;
    EXPECT_FALSE(reader.next(extra));
    EXPECT_FALSE(reader.failed());
    EXPECT_TRUE(replayEventsWellFormed(all));
}

// Bytes that are not events, and events written in other than their one shortest form.
TEST(ReplayEvents, RefuseBytesThatAreNotEvents) {
    const Bytes bad[] = {
        {0xC3},                               // no such event
        {0xFF},                               // no such event
        {0xA0},                               // a delta that never comes
        {0xC1, 0x80},                         // a delta cut short
        {0xC0, 0x05},                         // a short delta in the long form
        {0xC1, 0x85, 0x00},                   // a delta with a needless last byte
        {0xC2, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F}, // more than 32 bits
        {0xC2, 0xFF, 0xFF, 0xFF, 0xFF, 0x8F}, // more than five bytes
        {0x05, 0x06, 0xC4},                   // good events, then a bad one
    };
    for (const Bytes& bytes : bad) {
        EXPECT_FALSE(replayEventsWellFormed(bytes)) << testing::PrintToString(bytes);
    }
}

// ---- The file.

class ReplayFileTest : public GameTest {};

ReplayTape smallTape() {
    ReplayTape tape;
    tape.gameType = kColourMode;
    tape.randomState = 0x01020304;
    tape.startClock = 0x11223344;
    ReplayEventWriter events(tape.events);
    events.add(stepWith(3, kReplayActiveBit | kReplayDownBit));
    events.add(step(26));
    events.add(expire(1000));
    tape.end.score = 345;
    tape.end.playingTime = 61000;
    tape.end.board.assign(10 * 26, 0);
    tape.end.board[0] = 4;
    tape.end.board[10 * 26 - 1] = 30;
    tape.playerName = "Mirdan";
    tape.recordedAt = 0x0102030405060708;
    return tape;
}

uint32_t read32(const Bytes& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t{bytes[at + 3]} << 24;
}

// Puts a correct size and checksum on changed bytes, so that only the change is judged.
void reseal(Bytes& bytes) {
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i) {
        bytes[18 + i] = static_cast<uint8_t>(size >> (8 * i));
    }
    const uint32_t crc = replayChecksum(bytes.data(), bytes.size() - 4);
    for (int i = 0; i < 4; ++i) {
        bytes[bytes.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
    }
}

ReplayProblem decoded(const Bytes& bytes) {
    ReplayTape tape;
    return decodeReplay(bytes.data(), bytes.size(), tape);
}

TEST(ReplayChecksum, IsTheCrcOfZipAndPng) {
    const char* check = "123456789";
    EXPECT_EQ(replayChecksum(reinterpret_cast<const uint8_t*>(check), 9), 0xCBF43926u);
    EXPECT_EQ(replayChecksum(nullptr, 0), 0u);
}

TEST_F(ReplayFileTest, HoldsItsFieldsWhereTheLayoutSaysAndReadsBack) {
    const ReplayTape tape = smallTape();
    const Bytes bytes = encodeReplay(tape);
    const std::string magic(bytes.begin(), bytes.begin() + 17);
    EXPECT_EQ(magic, std::string("Brikavela replay\x1A"));
    EXPECT_EQ(bytes[17], 1);
    EXPECT_EQ(read32(bytes, 18), bytes.size());
    EXPECT_EQ(bytes[22], 1);
    EXPECT_EQ(bytes[23], 6);
    EXPECT_EQ(std::string(bytes.begin() + 24, bytes.begin() + 30), "Mirdan");
    EXPECT_EQ(read32(bytes, 30), 0x05060708u);
    EXPECT_EQ(read32(bytes, 34), 0x01020304u);
    EXPECT_EQ(read32(bytes, 38), 0x01020304u); // the random state
    EXPECT_EQ(read32(bytes, 42), 0x11223344u);
    EXPECT_EQ(read32(bytes, 46), 345u);
    EXPECT_EQ(read32(bytes, 50), 61000u);
    EXPECT_EQ(bytes[54], 10);
    EXPECT_EQ(bytes[55], 26);
    EXPECT_EQ(bytes[56], 4);
    EXPECT_EQ(bytes[56 + 259], 30);
    const size_t events = 56 + 260;
    EXPECT_EQ(read32(bytes, events), 6u);
    EXPECT_EQ(Bytes(bytes.begin() + events + 4, bytes.begin() + events + 10),
              (Bytes{0xA8, 0x03, 0x1A, 0xC1, 0xE8, 0x07}));
    EXPECT_EQ(bytes.size(), events + 4 + 6 + 4);
    EXPECT_EQ(read32(bytes, bytes.size() - 4), replayChecksum(bytes.data(), bytes.size() - 4));

    ReplayTape back;
    ASSERT_EQ(decodeReplay(bytes.data(), bytes.size(), back), ReplayProblem::None);
    EXPECT_EQ(back, tape);
}

// Any one byte changed, and any cut, is found: the file is refused whole.
TEST_F(ReplayFileTest, RefusesEveryChangedByteAndEveryCut) {
    const Bytes bytes = encodeReplay(smallTape());
    for (size_t at = 0; at < bytes.size(); ++at) {
        for (uint8_t flip : {uint8_t{0x01}, uint8_t{0x80}}) {
            Bytes changed = bytes;
            changed[at] ^= flip;
            EXPECT_NE(decoded(changed), ReplayProblem::None) << "byte " << at;
        }
    }
    for (size_t size = 0; size < bytes.size(); ++size) {
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(size));
        const ReplayProblem problem = decoded(cut);
        EXPECT_TRUE(problem == ReplayProblem::Damaged || problem == ReplayProblem::NotAReplay)
            << "cut at " << size;
    }
}

TEST_F(ReplayFileTest, SaysWhatIsWrongWithForeignNewerAndOversizedFiles) {
    const Bytes good = encodeReplay(smallTape());
    Bytes newer = good;
    newer[17] = 2;
    Bytes zeroVersion = good;
    zeroVersion[17] = 0;
    const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    Bytes oversized = good;
    oversized.resize(kMaxReplayFileSize + 1);
    const char* journal = "brikavela-journal 1\nseed 5\n";
    EXPECT_EQ(decoded(newer), ReplayProblem::NewerVersion);
    EXPECT_EQ(decoded(zeroVersion), ReplayProblem::NotAReplay);
    EXPECT_EQ(decoded(png), ReplayProblem::NotAReplay);
    EXPECT_EQ(decoded(Bytes(journal, journal + std::strlen(journal))), ReplayProblem::NotAReplay);
    EXPECT_EQ(decoded({}), ReplayProblem::NotAReplay);
    EXPECT_EQ(decoded(oversized), ReplayProblem::TooLarge);
    Bytes grown = good;
    grown.push_back(0);
    EXPECT_EQ(decoded(grown), ReplayProblem::Damaged);
}

// Sealed with a right size and checksum, fields a replay cannot hold are still refused.
TEST_F(ReplayFileTest, RefusesSealedFieldsOutOfRange) {
    struct Case {
        const char* what;
        void (*change)(Bytes&);
    };
    const size_t events = 56 + 260;
    const Case cases[] = {
        {"game type 2", [](Bytes& b) { b[22] = 2; }},
        {"a NUL in the name", [](Bytes& b) { b[26] = 0; }},
        {"a negative start clock", [](Bytes& b) { b[45] = 0x80; }},
        {"a negative score", [](Bytes& b) { b[49] = 0x80; }},
        {"a negative playing time", [](Bytes& b) { b[53] = 0x80; }},
        {"a classic board in a colour game", [](Bytes& b) { b[54] = 8; }},
        {"a board one row short", [](Bytes& b) { b[55] = 25; }},
        {"a cell of colour 31", [](Bytes& b) { b[60] = 31; }},
        {"an event that is not one", [](Bytes& b) { b[events + 4 + 2] = 0xC7; }},
        {"more events than the file holds", [](Bytes& b) { b[events] = 7; }},
        {"fewer events than the file holds", [](Bytes& b) { b[events] = 5; }},
        {"a clock beyond 2^31 - 1",
         [](Bytes& b) {
             b[42] = 0xFF;
             b[43] = 0xFF;
             b[44] = 0xFF;
             b[45] = 0x7F;
         }},
    };
    for (const Case& c : cases) {
        Bytes bytes = encodeReplay(smallTape());
        c.change(bytes);
        reseal(bytes);
        EXPECT_EQ(decoded(bytes), ReplayProblem::Damaged) << c.what;
    }
}

// ---- The world a replay plays in.

class ReplayWorldTest : public GameTest {};

// A replay started and stepped in the middle of a paused real game leaves everything of the real
// program as it was: its record, key tables, clock, screen, menu level, window flag, player count
// and random generator. (Each of them is a part of the game's world: one left out of its list
// would be the real program's for the replay to change.)
TEST_F(ReplayWorldTest, PlayingAReplayLeavesTheRealGameAlone) {
    startEmpty(kClassicMode, 5000);
    lockAt(0, 2, 0);
    record().score = 77;
    keyStateTable[kVkLeft] = 1;
    keyStateTable[kVkDown] = 1;
    frameClock = 9000;
    leaveForMenu(0);
    menuDepth = 1;
    windowActive = 0;
    playerCount = 3;
    platformSrand(4242);
    const GameRecord real = record();
    const uint8_t appStateBefore = appState;
    uint8_t keysBefore[kKeyTableSize];
    std::memcpy(keysBefore, keyStateTable, sizeof keysBefore);
    const uint32_t randomBefore = randomGeneratorState();

    ReplayGame replay;
    replay.start(kColourMode, 99, 100);
    ASSERT_TRUE(replay.apply(stepWith(10, kReplayActiveBit | kReplayRightBit)));
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(replay.apply(step(30)));
    }
    ASSERT_TRUE(replay.apply(stepWith(5, kReplayActiveBit | kReplayEscapeBit)));
    EXPECT_TRUE(replay.waitingInMenu());
    ASSERT_TRUE(replay.apply(resume(7000)));
    EXPECT_TRUE(replay.playing());

    EXPECT_TRUE(sameGame(record(), real));
    EXPECT_EQ(appState, appStateBefore);
    EXPECT_EQ(menuDepth, 1);
    EXPECT_EQ(frameClock, 9000);
    EXPECT_EQ(gameResumable, 1);
    EXPECT_EQ(windowActive, 0);
    EXPECT_EQ(playerCount, 3);
    EXPECT_EQ(std::memcmp(keysBefore, keyStateTable, sizeof keysBefore), 0);
    EXPECT_EQ(randomGeneratorState(), randomBefore);
    EXPECT_EQ(replay.record().modeIndex, kColourMode);
    EXPECT_EQ(replay.clock(), 100 + 10 + 200 * 30 + 5 + 7000);
}

// The same start and events give the same game, whatever the real program does meanwhile.
TEST_F(ReplayWorldTest, TheSameStartAndEventsGiveTheSameGame) {
    ReplayGame first;
    ReplayGame second;
    first.start(kColourMode, 31337, 0);
    second.start(kColourMode, 31337, 0);
    std::mt19937 random(3);
    for (int i = 0; i < 3000; ++i) {
        const ReplayEvent event =
            random() % 4 == 0
                ? stepWith(random() % 60,
                           uint8_t(kReplayActiveBit | (random() % 32 & ~kReplayEscapeBit)))
                : step(random() % 60);
        platformRand(); // the real generator moves on between the two
        keyStateTable[kVkLeft] = 1;
        const bool a = first.apply(event);
        const bool b = second.apply(event);
        ASSERT_EQ(a, b);
        ASSERT_TRUE(sameGame(first.record(), second.record())) << "event " << i;
    }
}

// Events that cannot happen to the game as it stands are refused and change nothing.
TEST_F(ReplayWorldTest, RefusesEventsOutOfStep) {
    ReplayGame replay;
    replay.start(kClassicMode, 1, 0);
    EXPECT_FALSE(replay.apply(resume(10)));
    ASSERT_TRUE(replay.apply(stepWith(10, kReplayEscapeBit | kReplayActiveBit)));
    ASSERT_TRUE(replay.waitingInMenu());
    const GameRecord paused = replay.record();
    EXPECT_FALSE(replay.apply(step(10)));
    EXPECT_FALSE(replay.apply(expire(10)));
    EXPECT_TRUE(sameGame(replay.record(), paused));
    EXPECT_EQ(replay.clock(), 10);
}

// The time a player spent in the menu is passed over at once, and a stretch with nothing happening
// (a process that stood still) lasts kMaxReplayQuietMs when watched; the game's own times are
// those it was played with.
TEST_F(ReplayWorldTest, APlaybackPassesOverTheMenuAndStandstills) {
    ReplayTape tape;
    tape.gameType = kClassicMode;
    tape.randomState = 5;
    tape.startClock = 1000;
    ReplayEventWriter events(tape.events);
    events.add(stepWith(100, kReplayActiveBit | kReplayEscapeBit)); // to the menu at 100 ms
    events.add(resume(3600000));                                    // an hour later
    events.add(stepWith(50, kReplayActiveBit | kReplayLeftBit));    // 50 ms of play later
    events.add(step(7200000));                                      // two hours stood still
    ReplayPlayback playback(tape);
    playback.advance(99);
    EXPECT_EQ(playback.clock(), 1099);
    EXPECT_TRUE(playback.game().playing());
    playback.advance(1); // to the menu, and back: the hour there takes no time to watch
    EXPECT_TRUE(playback.game().playing());
    EXPECT_EQ(playback.clock(), 1000 + 100 + 3600000);
    playback.advance(49);
    EXPECT_EQ(playback.clock(), 1000 + 100 + 3600000 + 49);
    playback.advance(1);
    EXPECT_EQ(playback.game().record().current.column, 2) << "the left key moved the piece";
    // The game's playing time: 100 ms, then 50, whatever the hour in the menu.
    EXPECT_EQ(playback.clock() - playback.game().record().startTime, 150);
    // The two hours stood still pass in kMaxReplayQuietMs, the clock then leaping to the next
    // event.
    playback.advance(kMaxReplayQuietMs - 1);
    EXPECT_FALSE(playback.ended());
    EXPECT_EQ(playback.clock(), 1000 + 100 + 3600000 + 50 + kMaxReplayQuietMs - 1);
    playback.advance(1);
    EXPECT_TRUE(playback.ended());
    EXPECT_EQ(playback.clock(), 1000 + 100 + 3600000 + 50 + 7200000);
}

// ---- Random games recorded the way the program records them, and played again.

// Where a frame of the recorded game stood: how far the tape had got, and what the game was.
struct Snapshot {
    size_t eventBytes = 0;
    uint64_t digest = 0;
};

class RecordedGames : public GameTest {
  protected:
    // One update step as the program runs it, with the recorder around it: the menu starts a
    // game or returns to the paused one, the game updates; a frame also lets the game's messages
    // run out, as the game screen does.
    void updateStep(int32_t clock, bool frame, bool resumeInMenu, int8_t startAction) {
        recorder.beforeUpdate();
        frameClock = clock;
        if (appState == kAppMenu) {
            if (startAction != 0) {
                startGame(startAction);
            } else if (resumeInMenu) {
                keyStateTable[kVkEscape] = 1;
                resumeGame();
            }
        } else if (appState == kAppGame) {
            updateGame();
        }
        recorder.afterUpdate();
        if (frame) {
            if (appState == kAppGame) {
                expireMessages(0);
            }
            recorder.afterFrame();
        }
    }

    // Plays a random game of the mode to its end, noting every frame.
    void playRandomGame(std::mt19937& random, int8_t mode, std::vector<Snapshot>& frames) {
        appState = kAppMenu;
        int32_t clock = 1000 + static_cast<int32_t>(random() % 100000);
        updateStep(clock, true, false,
                   mode == kClassicMode ? kStartClassicAction : kStartColourAction);
        ASSERT_TRUE(recorder.recording());
        frames.push_back({recorder.tapeSoFar().events.size(), gameDigest(record())});
        for (int steps = 0; record().gameOver == 0 && steps < 400000; ++steps) {
            const unsigned roll = random() % 1000;
            if (roll < 60) {
                recordKeyDown(kVkLeft);
            } else if (roll < 120) {
                recordKeyDown(kVkRight);
            } else if (roll < 160) {
                recordKeyDown(kVkUp);
            } else if (roll < 200) {
                recordKeyDown(kVkDown);
            } else if (roll < 260) {
                recordKeyUp(kVkDown);
            } else if (roll < 262) {
                recordKeyDown(kVkEscape);
            } else if (roll < 263) {
                windowActive = 0;
            } else if (roll < 300) {
                recordKeyUp(static_cast<uint8_t>(kVkLeft + random() % 4));
            }
            clock += static_cast<int32_t>(random() % 20);
            const bool frame = random() % 8 == 0;
            updateStep(clock, frame, false, 0);
            if (appState == kAppMenu) {
                // A while in the menu, then back, with the messages run out meanwhile.
                recordKeyUp(kVkEscape);
                windowActive = 1;
                clock += static_cast<int32_t>(random() % 20000);
                updateStep(clock, true, true, 0);
                ASSERT_EQ(appState, kAppGame);
            }
            if (frame || record().gameOver != 0) {
                frames.push_back({recorder.tapeSoFar().events.size(), gameDigest(record())});
            }
            ASSERT_FALSE(recorder.gaveUp()) << "step " << steps;
        }
        ASSERT_EQ(record().gameOver, 1) << "the game did not end";
    }

    ReplayRecorder recorder;
};

// Random keys, clock steps, frames, pauses in the menu and lost windows over whole games of both
// types: read back from its file, the tape plays the game again to the very state of every
// frame, and its playback ends on the recorded end.
TEST_F(RecordedGames, PlayAgainFrameForFrameToTheirEnd) {
    std::mt19937 random(20260101);
    size_t largestTape = 0;
    for (int8_t mode : {kClassicMode, kColourMode, kClassicMode, kColourMode}) {
        std::vector<Snapshot> frames;
        playRandomGame(random, mode, frames);
        if (HasFatalFailure()) {
            return;
        }
        const ReplayTape* tape = recorder.finishedTape();
        ASSERT_NE(tape, nullptr);
        largestTape = std::max(largestTape, tape->events.size());
        ReplayTape named = *tape;
        named.playerName = "Random";
        const Bytes file = encodeReplay(named);
        ReplayTape loaded;
        ASSERT_EQ(decodeReplay(file.data(), file.size(), loaded), ReplayProblem::None);

        ReplayGame again;
        again.start(loaded.gameType, loaded.randomState, loaded.startClock);
        ReplayEventReader reader(loaded.events);
        for (size_t f = 0; f < frames.size(); ++f) {
            ReplayEvent event;
            while (reader.position() < frames[f].eventBytes) {
                ASSERT_TRUE(reader.next(event));
                ASSERT_TRUE(again.apply(event));
            }
            ASSERT_EQ(gameDigest(again.record()), frames[f].digest) << "frame " << f;
        }
        EXPECT_TRUE(reader.atEnd());

        ReplayPlayback playback(loaded);
        while (!playback.ended()) {
            playback.advance(1000);
        }
        EXPECT_TRUE(playback.matches());
        EXPECT_TRUE(sameGame(playback.game().record(), record()));
        EXPECT_STREQ(playback.game().record().playerName, "Random");
    }
    RecordProperty("largest tape bytes", static_cast<int>(largestTape));
}

// A game started on values a test queued for the generator cannot be recorded: the recorder gives
// it up and leaves the queued values to the real game.
TEST_F(RecordedGames, AGameOnQueuedRandomValuesIsNotRecorded) {
    appState = kAppMenu;
    feedRandom({1, 0, 0, 0, 0, 1, 0, 0, 0, 0});
    updateStep(5000, true, false, kStartClassicAction);
    EXPECT_TRUE(recorder.gaveUp());
    EXPECT_EQ(recorder.finishedTape(), nullptr);
    // Both pieces are straight: template 1 drawn twice, each cell of colour 1 (0 drawn).
    EXPECT_EQ(record().current.pivotColumn, 0);
    EXPECT_EQ(record().next.pivotColumn, 0);
}

// The end checks find a tape that no longer leads to its recorded end.
TEST_F(RecordedGames, APlaybackThatMissesItsEndSaysSo) {
    std::mt19937 random(77);
    std::vector<Snapshot> frames;
    playRandomGame(random, kColourMode, frames);
    ASSERT_FALSE(HasFatalFailure());
    const ReplayTape tape = *recorder.finishedTape();
    auto playedTo = [](ReplayTape t) {
        ReplayPlayback playback(std::move(t));
        playback.advance(std::numeric_limits<int32_t>::max());
        for (int i = 0; i < 100000 && !playback.ended(); ++i) {
            playback.advance(std::numeric_limits<int32_t>::max());
        }
        return playback.ended() && playback.matches();
    };
    EXPECT_TRUE(playedTo(tape));
    ReplayTape otherScore = tape;
    ++otherScore.end.score;
    EXPECT_FALSE(playedTo(otherScore));
    ReplayTape otherTime = tape;
    otherTime.end.playingTime += 1;
    EXPECT_FALSE(playedTo(otherTime));
    ReplayTape otherBoard = tape;
    otherBoard.end.board[3] = otherBoard.end.board[3] == 0 ? 1 : 0;
    EXPECT_FALSE(playedTo(otherBoard));
    ReplayTape otherStart = tape;
    otherStart.randomState ^= 1;
    EXPECT_FALSE(playedTo(otherStart));
    ReplayTape cutShort = tape;
    cutShort.events.resize(cutShort.events.size() / 2);
    while (!replayEventsWellFormed(cutShort.events)) {
        cutShort.events.pop_back();
    }
    EXPECT_FALSE(playedTo(cutShort));
    ReplayTape runOn = tape;
    ReplayEventWriter(runOn.events).add(step(10));
    EXPECT_FALSE(playedTo(runOn));
}

} // namespace
