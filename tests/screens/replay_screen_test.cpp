// The results screen with a marked row, and the replay screen: what the keys do, where the mark,
// the hint and the replay's lines are drawn and that they fit, and that the replay shows the game
// screen as it was.
#include "game/game_record.h"
#include "game/replay_format.h"
#include "game/replay_game.h"
#include "game/replay_playback.h"
#include "platform/virtual_keys.h"
#include "render/frame.h"
#include "render/game_over_screen.h"
#include "render/game_screen.h"
#include "render/replay_screen.h"
#include "render/results_screen.h"
#include "resources/texts.h"
#include "scores/high_scores.h"
#include "scores/replay_files.h"
#include "state/app_state.h"
#include "state/font.h"
#include "state/key_tables.h"
#include "state/menu_state.h"
#include "tests/screens/screen_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_directory.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr Colour3 kWhite{255, 255, 255};
constexpr Colour3 kMark{72, 0, 112};
constexpr Colour3 kLineColour{255, 170, 255};
constexpr Colour3 kMismatchRed{255, 64, 64};

// A game whose down key is held from its start to its end, and its end.
ReplayTape droppedGame(const std::string& name, int8_t gameType = kClassicMode) {
    ReplayTape tape;
    tape.gameType = gameType;
    tape.randomState = 4242;
    tape.startClock = 50000;
    tape.playerName = name;
    ReplayGame game;
    game.start(tape.gameType, tape.randomState, tape.startClock);
    ReplayEventWriter events(tape.events);
    const ReplayEvent first{ReplayEvent::Update, 5, kReplayActiveBit | kReplayDownBit};
    events.add(first);
    EXPECT_TRUE(game.apply(first));
    while (!game.over()) {
        const ReplayEvent step{ReplayEvent::Update, 26, {}};
        events.add(step);
        EXPECT_TRUE(game.apply(step));
    }
    tape.end = endOfGame(game.record());
    return tape;
}

// Ink of a size-1 text line drawn in a colour, within the band of the line at (x, y).
std::set<Spot> lineInk(const Capture& capture, Colour3 colour, int x, int y) {
    std::set<Spot> ink;
    for (const Spot& s : capture.pointsIn(colour)) {
        if (s.second >= y && s.second < y + kGlyphSide && s.first >= x) {
            ink.insert(s);
        }
    }
    return ink;
}

class MarkedResults : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        scratch_ = std::make_unique<ScratchDirectory>("brik_marked_results");
        appState = kAppResults;
        menuDepth = 1;
        resultsTableType = 0;
        resultsMarkedRow = kNoMarkedRow;
        resultsFirstMarkedRow = 0;
    }
    void TearDown() override {
        forgetWatchedReplay();
        scratch_.reset();
        ScreenTest::TearDown();
    }
    // One frame of the screen with these keys pending; the screen takes its keys after drawing.
    void frameWith(std::initializer_list<uint8_t> keys) {
        for (uint8_t key : keys) {
            keyStateTable[key] = 1;
        }
        drawResultsScreen();
    }
    std::unique_ptr<ScratchDirectory> scratch_;
};

} // namespace

// Up and down mark and move; the first press marks the row the screen was opened for, and the
// mark stops at the ends of the table.
TEST_F(MarkedResults, TheArrowsMarkARowAndMoveTheMarkWithinTheTable) {
    const struct {
        int8_t first;
        std::vector<uint8_t> presses;
        int8_t marked;
    } cases[] = {
        {0, {kVkDown}, 0},
        {0, {kVkUp}, 0},
        {0, {kVkDown, kVkDown, kVkDown}, 2},
        {0, {kVkDown, kVkUp, kVkUp}, 0},
        {17, {kVkDown}, 17},
        {17, {kVkUp, kVkUp}, 16},
        {17, {kVkDown, kVkDown, kVkDown, kVkDown}, 19},
        {19, {kVkDown, kVkDown}, 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.first} << " " << c.presses.size());
        resultsMarkedRow = kNoMarkedRow;
        resultsFirstMarkedRow = c.first;
        for (uint8_t key : c.presses) {
            frameWith({key});
            EXPECT_EQ(keyStateTable[key], 0);
        }
        EXPECT_EQ(resultsMarkedRow, c.marked);
        EXPECT_EQ(appState, kAppResults);
    }
}

// Without a mark Space is left alone; with one, Escape takes the mark away (Enter with it) and the
// next Escape goes back to the menu.
TEST_F(MarkedResults, EscapeTakesTheMarkAwayBeforeItLeaves) {
    frameWith({kVkSpace});
    EXPECT_EQ(keyStateTable[kVkSpace], 1);
    EXPECT_EQ(appState, kAppResults);
    keyStateTable[kVkSpace] = 0;
    frameWith({kVkDown});
    ASSERT_EQ(resultsMarkedRow, 0);
    frameWith({kVkEscape, kVkReturn});
    EXPECT_EQ(resultsMarkedRow, kNoMarkedRow);
    EXPECT_EQ(appState, kAppResults);
    EXPECT_EQ(keyStateTable[kVkEscape], 0);
    EXPECT_EQ(keyStateTable[kVkReturn], 0);
    frameWith({kVkEscape});
    EXPECT_EQ(appState, kAppMenu);
    EXPECT_EQ(menuDepth, 0);
}

// The mark is a bar behind its row, inside the table's frame; no other row has one, and an
// unmarked table has none.
TEST_F(MarkedResults, TheMarkLiesBehindItsRowAlone) {
    context_->clear();
    drawResultsScreen();
    const std::vector<uint8_t> unmarked = context_->frame();
    for (size_t i = 0; i + 2 < unmarked.size(); i += 3) {
        ASSERT_FALSE(unmarked[i] == kMark.red && unmarked[i + 1] == kMark.green &&
                     unmarked[i + 2] == kMark.blue)
            << "pixel " << i / 3;
    }
    resultsMarkedRow = 5;
    context_->clear();
    drawResultsScreen();
    const int y = 400 - 20 * 5;
    for (const Spot& inside :
         {Spot{149, y + 2}, Spot{149, y + 16}, Spot{320, y + 1}, Spot{488, y + 17}}) {
        const auto p = context_->pixel(inside.first, inside.second);
        EXPECT_EQ(p[0], kMark.red) << inside.first << "," << inside.second;
        EXPECT_EQ(p[1], kMark.green);
        EXPECT_EQ(p[2], kMark.blue);
    }
    for (const Spot& outside :
         {Spot{149, y + 21}, Spot{149, y - 3}, Spot{144, y + 8}, Spot{496, y + 8}}) {
        const auto p = context_->pixel(outside.first, outside.second);
        EXPECT_FALSE(p[0] == kMark.red && p[1] == kMark.green && p[2] == kMark.blue)
            << outside.first << "," << outside.second;
    }
}

// For a marked row the hint line says what Space does: play the replay, or that the row has none,
// or that its file is spoilt; each line is centred where the hint is and fits the screen.
TEST_F(MarkedResults, TheHintSaysWhatSpaceDoesWithTheMarkedRow) {
    auto hintOf = [this](const char* text) {
        const Capture capture = captureDrawing(drawResultsScreen);
        const int x = 325 - textWidth(text) / 2;
        const std::set<Spot> ink = lineInk(capture, kWhite, 0, 0);
        EXPECT_EQ(ink, expectedTextPoints(x, 0, text)) << text;
        EXPECT_LT(extentOf(ink).right, 640) << text;
        EXPECT_GE(extentOf(ink).left, 0) << text;
    };
    resultsMarkedRow = 3;
    hintOf(texts::kResultsNoReplay);

    ReplayTape tape = droppedGame(classicHighScores[3].name);
    tape.end.score = classicHighScores[3].score;
    ASSERT_TRUE(saveReplay(tape));
    hintOf(texts::kResultsMarkedHint);

    // A file spoilt since: Space finds it so and says it; nothing is shown.
    const std::string file = rowReplayFile(0, 3).value_or("");
    ASSERT_NE(file, "");
    std::vector<uint8_t> bytes = readFileBytes(file);
    bytes[bytes.size() / 2] ^= 0x40;
    writeFileBytes(file, bytes);
    frameWith({kVkSpace});
    EXPECT_EQ(appState, kAppResults);
    EXPECT_EQ(watchedReplay(), nullptr);
    hintOf(texts::kResultsReplayDamaged);
    // Another row is looked at afresh.
    frameWith({kVkDown});
    hintOf(texts::kResultsNoReplay);
}

// Space and Enter on a row with a replay show it; Escape comes back to the same table and row.
TEST_F(MarkedResults, SpaceOrEnterShowTheReplayAndEscapeComesBack) {
    resultsTableType = 1;
    ReplayTape tape = droppedGame(colourHighScores[2].name, kColourMode);
    tape.end.score = colourHighScores[2].score;
    ASSERT_TRUE(saveReplay(tape));
    for (uint8_t key : {kVkSpace, kVkReturn}) {
        SCOPED_TRACE(int{key});
        resultsMarkedRow = 2;
        frameWith({key});
        ASSERT_EQ(appState, kAppReplay);
        ASSERT_NE(watchedReplay(), nullptr);
        EXPECT_EQ(watchedReplay()->tape(), tape);
        EXPECT_EQ(keyStateTable[key], 0);
        keyStateTable[kVkEscape] = 1;
        updateReplay();
        EXPECT_EQ(appState, kAppResults);
        EXPECT_EQ(watchedReplay(), nullptr);
        EXPECT_EQ(resultsTableType, 1);
        EXPECT_EQ(resultsMarkedRow, 2);
    }
}

namespace {

class ReplayScreen : public ScreenTest {
  protected:
    void TearDown() override {
        forgetWatchedReplay();
        ScreenTest::TearDown();
    }
    // Watches the tape from the results screen, moved on by ms of its time.
    void watch(const ReplayTape& tape, int64_t ms) {
        watchReplay(tape, false);
        watchedReplay()->advance(ms);
    }
};

} // namespace

// The replay shows the game screen of its game at the moment reached, pixel for pixel, with its
// own lines in the column right of the well.
TEST_F(ReplayScreen, ShowsTheGameScreenOfTheMomentReached) {
    const ReplayTape tape = droppedGame("Mirdan");
    for (int64_t ms : {int64_t{0}, int64_t{1234}, int64_t{4000}}) {
        SCOPED_TRACE(ms);
        watch(tape, ms);
        context_->clear();
        drawCurrentScreen();
        const std::vector<uint8_t> replayFrame = context_->frame();

        *gameRecord = watchedReplay()->game().record();
        frameClock = watchedReplay()->clock();
        appState = kAppGame;
        context_->clear();
        drawCurrentScreen();
        const std::vector<uint8_t> gameFrame = context_->frame();
        appState = kAppReplay;
        int differ = 0;
        int columnInk = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const size_t at = (static_cast<size_t>(y) * 640 + x) * 3;
                const bool same =
                    std::equal(replayFrame.begin() + long(at), replayFrame.begin() + long(at) + 3,
                               gameFrame.begin() + long(at));
                if (x < kReplayTextX - 4) {
                    differ += same ? 0 : 1;
                } else {
                    columnInk += same ? 0 : 1;
                }
            }
        }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(columnInk, 100);
        forgetWatchedReplay();
    }
}

// "Повтор: " and the name at the top of the column, the state of the playback under it and the
// keys at its foot, all inside the screen also for the widest name the name box takes.
TEST_F(ReplayScreen, SaysWhoseReplayItIsAndHowItPlays) {
    const std::string widest = "WWWWWW";
    ASSERT_EQ(textWidth(widest.c_str()), 72);
    const ReplayTape tape = droppedGame(widest);
    watch(tape, 1000);
    const std::string whose = std::string(texts::kReplayOf.c_str()) + widest;
    auto expectLine = [](const Capture& capture, Colour3 colour, int y, const char* text) {
        const std::set<Spot> ink = lineInk(capture, colour, kReplayTextX, y);
        EXPECT_EQ(ink, expectedTextPoints(kReplayTextX, y, text)) << text;
        if (!ink.empty()) {
            EXPECT_LT(extentOf(ink).right, 640) << text;
        }
    };
    Capture capture = captureDrawing(drawReplayScreen);
    expectLine(capture, kLineColour, kReplayNameY, whose.c_str());
    expectLine(capture, kLineColour, kReplayStateY, "");
    expectLine(capture, kLineColour, kReplayKeysY, texts::kReplayLeaveKey);
    expectLine(capture, kLineColour, kReplayKeysY + kReplayLineStep, texts::kReplayFastKey);
    expectLine(capture, kLineColour, kReplayKeysY + 2 * kReplayLineStep, texts::kReplayPauseKey);

    keyStateTable[kVkRight] = 1;
    capture = captureDrawing(drawReplayScreen);
    expectLine(capture, kLineColour, kReplayStateY, texts::kReplayFast);
    keyStateTable[kVkRight] = 0;
    keyStateTable[kVkSpace] = 1;
    updateReplay();
    ASSERT_TRUE(replayPaused());
    capture = captureDrawing(drawReplayScreen);
    expectLine(capture, kLineColour, kReplayStateY, texts::kReplayPaused);
    keyStateTable[kVkSpace] = 1;
    updateReplay();
    EXPECT_FALSE(replayPaused());
}

// At its end the replay holds the game's last board under the game-over sequence, the player's name
// in the box; a replay whose end is not the one recorded says so in red.
TEST_F(ReplayScreen, EndsOnTheLastBoardAndSaysWhenItDoesNotMatch) {
    ReplayTape tape = droppedGame("Ann");
    watch(tape, int64_t{1} << 31);
    ASSERT_TRUE(watchedReplay()->ended());
    ASSERT_TRUE(watchedReplay()->matches());
    EXPECT_STREQ(watchedReplay()->game().record().playerName, "Ann");
    EXPECT_EQ(endOfGame(watchedReplay()->game().record()), tape.end);
    Capture capture = captureDrawing(drawReplayScreen);
    EXPECT_TRUE(lineInk(capture, kMismatchRed, kReplayTextX, kReplayStateY).empty());
    forgetWatchedReplay();

    tape.end.playingTime += 1;
    watch(tape, int64_t{1} << 31);
    ASSERT_TRUE(watchedReplay()->ended());
    EXPECT_FALSE(watchedReplay()->matches());
    capture = captureDrawing(drawReplayScreen);
    const std::set<Spot> red = lineInk(capture, kMismatchRed, kReplayTextX, kReplayStateY);
    EXPECT_EQ(red, expectedTextPoints(kReplayTextX, kReplayStateY, texts::kReplayMismatch));
    EXPECT_LT(extentOf(red).right, 640);
}
