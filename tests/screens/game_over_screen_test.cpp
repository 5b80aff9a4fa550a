// The game-over sequence by time since the end: shade, words, growing frame and name box.
#include "render/game_over_screen.h"

#include "game/game_record.h"
#include "game/game_start.h"
#include "menu/navigation.h"
#include "platform/virtual_keys.h"
#include "render/frame.h"
#include "render/game_screen.h"
#include "resources/texts.h"
#include "state/app_state.h"
#include "state/font.h"
#include "state/highlight_state.h"
#include "state/key_tables.h"
#include "tests/screens/screen_test_support.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// The shade gains one step of opacity per 15 ms, rounded down: 14 ms still gives 0, 15 ms gives 1,
// and 2999 / 15 gives 199. From 3000 ms on it stays at 200, so the screen below is never fully
// black.
TEST(GameOverPhases, ShadeDeepensForThreeSecondsThenHolds) {
    const std::pair<int32_t, int> cases[] = {{0, 0},      {14, 0},     {15, 1},     {1500, 100},
                                             {2999, 199}, {3000, 200}, {60000, 200}};
    for (const auto& [d, alpha] : cases) {
        EXPECT_EQ(gameOverShade(d), alpha) << "d " << d;
    }
}

TEST(GameOverPhases, WordsEaseApartByFiftyPixels) {
    const struct {
        int32_t d;
        int gameY;
        int overY;
    } cases[] = {{0, 220, 100},   {1999, 220, 100}, {2000, 220, 100},
                 {3000, 227, 92}, {6000, 270, 50},  {100000, 270, 50}};
    for (const auto& c : cases) {
        const PartingWords words = partingWords(c.d);
        EXPECT_EQ(words.gameY, c.gameY) << "d " << c.d;
        EXPECT_EQ(words.overY, c.overY) << "d " << c.d;
    }
    // The distances fit a half cosine over the four seconds from 2000 ms: 25 * (1 - cos 45°) =
    // 7.322 after one second, and half of the fifty pixels after two.
    EXPECT_NEAR(partingDistance(3000), 7.322f, 0.001f);
    EXPECT_NEAR(partingDistance(4000), 25.0f, 0.0001f);
    // The ease never turns back and stays within its fifty pixels.
    PartingWords before = partingWords(2000);
    // Fifty pixels spread over 4000 ms leave a word on the same pixel for many steps, so
    // neighbouring positions may be equal and only a step backwards fails.
    for (int32_t d = 2000; d <= 6000; ++d) {
        const PartingWords now = partingWords(d);
        EXPECT_GE(now.gameY, before.gameY) << d;
        EXPECT_LE(now.overY, before.overY) << d;
        EXPECT_LE(now.gameY, 270);
        EXPECT_GE(now.overY, 50);
        before = now;
    }
}

// Size and corner are cut to whole pixels separately. At 3001 ms the width is 0.15 and becomes 0,
// yet the left edge 320 - 0.075 already becomes 319. At 4999 ms the width 299.85 becomes 299 and
// the left edge 170.075 becomes 170.
TEST(GameOverPhases, FrameGrowsFromTheCentreTo300By60) {
    const struct {
        int32_t d;
        FrameBox box;
    } cases[] = {{3000, {320, 215, 0, 0}},
                 {3001, {319, 214, 0, 0}},
                 {4000, {245, 200, 150, 30}},
                 {4999, {170, 185, 299, 59}}};
    for (const auto& c : cases) {
        const FrameBox box = growingFrame(c.d);
        SCOPED_TRACE(c.d);
        EXPECT_EQ(box.x, c.box.x);
        EXPECT_EQ(box.y, c.box.y);
        EXPECT_EQ(box.w, c.box.w);
        EXPECT_EQ(box.h, c.box.h);
    }
}

// A finished colour game ending at kEndTime.
class GameOverTest : public ScreenTest {
  protected:
    static constexpr int32_t kEndTime = kStartTime + 1000;

    void SetUp() override {
        ScreenTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // a game would be started on a half-prepared screen.
        if (HasFatalFailure()) {
            return;
        }
        startGame(kStartColourAction);
        record_ = gameRecord;
        record_->gameOver = 1;
        record_->gameOverTime = kEndTime;
        record_->playerName[0] = '\0';
        record_->score = 70;
        appState = kAppGame;
    }

    // Calls drawGameOver directly, so the capture holds the sequence alone, without the board
    // below it.
    Capture drawAt(int32_t d) {
        setTime(kEndTime + d);
        return captureDrawing([this] { drawGameOver(*record_); });
    }

    // Brightness the shade leaves of a white screen d ms after the end.
    int shadedWhite(int32_t d) {
        setTime(kEndTime + d);
        // The background is white so that the darkening can be measured; the clear colour goes
        // back to black before the sequence is drawn.
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);
        drawGameOver(*record_);
        // This spot lies left of both words, which start at x 30 and 180, and of the frame, so
        // only the shade changes it.
        return context_->pixel(5, 470)[0];
    }

    GameRecord* record_ = nullptr;
};

TEST_F(GameOverTest, ShadeOpacityByPhase) {
    EXPECT_EQ(shadedWhite(0), 255);
    EXPECT_NEAR(shadedWhite(2999), 255 - 199, 1);
    EXPECT_NEAR(shadedWhite(3000), 255 - 200, 1);
    EXPECT_NEAR(shadedWhite(20000), 255 - 200, 1);
    // Blending left on would affect whatever is drawn next.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(GameOverTest, WordsStandWhereThePhasePutsThem) {
    const struct {
        int32_t d;
        int gameY;
        int overY;
    } cases[] = {{0, 220, 100}, {3000, 227, 92}, {5500, 268, 51}, {7000, 270, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        const PartingWords expected = partingWords(c.d);
        EXPECT_EQ(expected.gameY, c.gameY);
        EXPECT_EQ(expected.overY, c.overY);
        const std::set<Spot> blocks = drawAt(c.d).squareCorners(10);
        EXPECT_TRUE(containsAll(blocks, expectedTextBlocks(180, c.gameY, texts::kGameWord, 10)));
        EXPECT_TRUE(containsAll(blocks, expectedTextBlocks(30, c.overY, texts::kOverWord, 10)));
    }
    // These widths centre both words on x 320, the centre of the growing frame: 180 + 280 / 2 and
    // 30 + 580 / 2.
    EXPECT_EQ(textWidth(texts::kGameWord) * 10, 280);
    EXPECT_EQ(textWidth(texts::kOverWord) * 10, 580);
}

TEST_F(GameOverTest, FrameAppearsAtThreeSecondsAndGrows) {
    EXPECT_TRUE(drawAt(2999).linesIn(kAntsColour).empty());
    EXPECT_TRUE(drawAt(3000).linesIn(kAntsColour).empty()) << "a zero-sized frame draws nothing";
    const Extent grown = antsExtent(drawAt(4999));
    EXPECT_EQ(grown.left, 170);
    EXPECT_EQ(grown.bottom, 185);
    // The extent names the last pixel covered, hence the 1 taken off width and height.
    EXPECT_EQ(grown.right, 170 + 299 - 1);
    EXPECT_EQ(grown.top, 185 + 59 - 1);
}

TEST_F(GameOverTest, GrowingFrameRunsBackwardsFastAndTheNameBoxForwards) {
    // 35 ms after the last step: three steps back at 10 ms, one forward at 20 ms.
    antsPhase = 6;
    antsLastStep = kEndTime + 4000 - 35;
    drawAt(4000);
    EXPECT_EQ(antsPhase, 3);
    // The last step is set to the current time, so the 5 ms left over from three steps of 10 ms
    // are dropped.
    EXPECT_EQ(antsLastStep, kEndTime + 4000);
    antsPhase = 6;
    antsLastStep = kEndTime + 6000 - 35;
    drawAt(6000);
    EXPECT_EQ(antsPhase, 7);
}

TEST_F(GameOverTest, NameBoxOpensAtFiveSecondsWithTheTypedName) {
    std::strcpy(record_->playerName, "Kes");
    const Capture capture = drawAt(5000);
    const Extent box = antsExtent(capture);
    EXPECT_EQ(box.left, 170);
    EXPECT_EQ(box.bottom, 185);
    EXPECT_EQ(box.right, 469);
    EXPECT_EQ(box.top, 244);
    EXPECT_TRUE(containsAll(capture.squareCorners(2),
                            expectedTextBlocks(175, 255, texts::kEnterYourName, 3)));
    EXPECT_TRUE(containsAll(capture.squareCorners(4), expectedTextBlocks(175, 185, "Kes", 4)));
}

TEST_F(GameOverTest, NameEntryRunsOnlyOnceTheBoxIsShown) {
    // The held key must survive the frame at 4999 ms untouched, as the same press is then typed at
    // 5000 ms.
    heldKeyTable[kVkA] = 1;
    drawAt(4999);
    EXPECT_STREQ(record_->playerName, "");
    EXPECT_EQ(heldKeyTable[kVkA], 1);
    drawAt(5000);
    EXPECT_STREQ(record_->playerName, "a");

    keyStateTable[kVkReturn] = 1;
    drawAt(5001);
    // Return ends the entry: the results screen opens on the colour table, and the cleared flag
    // keeps the sequence from being drawn again.
    EXPECT_EQ(appState, kAppResults);
    EXPECT_EQ(record_->gameOver, 0);
    EXPECT_EQ(resultsTableType, 1);
}

TEST_F(GameOverTest, GameFrameDrawsTheSequenceOverTheBoardOnlyOnceOver) {
    setTime(kEndTime + 5000);
    std::strcpy(record_->playerName, "Kes");
    Capture over = captureDrawing(drawCurrentScreen);
    EXPECT_TRUE(containsAll(over.squareCorners(4), expectedTextBlocks(175, 185, "Kes", 4)));
    EXPECT_EQ(over.squareCorners(16).size(), 12u * 27u + 36u) << "the board is still drawn below";

    // The clock still stands 5000 ms after the end, so it is the flag and not the elapsed time
    // that must turn the sequence off.
    record_->gameOver = 0;
    record_->startTime = kStartTime;
    Capture playing = captureDrawing(drawCurrentScreen);
    EXPECT_TRUE(playing.squareCorners(4).empty());
    EXPECT_TRUE(playing.linesIn(kAntsColour).empty());
}

} // namespace
