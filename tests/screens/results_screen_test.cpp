// The best-results screen: its heading, hint, frame, caption and rows, and its keys.
#include "render/results_screen.h"

#include "menu/menu_tree.h"
#include "menu/navigation.h"
#include "platform/virtual_keys.h"
#include "render/frame.h"
#include "resources/texts.h"
#include "scores/high_scores.h"
#include "state/app_state.h"
#include "state/font.h"
#include "state/key_tables.h"
#include "tests/screens/screen_test_support.h"

#include "title/title_texture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class ResultsScreenTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        appState = kAppResults;
        menuDepth = 1;
        resultsTableType = 0;
    }

    Capture draw() { return captureDrawing(drawResultsScreen); }

    // The rightmost screen column covered by squares of a row of size-2 text at height y.
    static int rowRight(const Capture& capture, int y, int fromX) {
        int right = -1;
        for (const CapturedSquare& s : capture.squares) {
            if (s.side == 2 && s.y >= y && s.y < y + 32 && s.x >= fromX) {
                right = std::max(right, s.x + s.side);
            }
        }
        return right;
    }
};

TEST_F(ResultsScreenTest, HeadingHintAndFrameSurroundTheTable) {
    const Capture capture = draw();
    const std::set<Spot> blocks = capture.squareCorners(2);
    EXPECT_TRUE(containsAll(blocks, expectedTextBlocks(198, 450, texts::kBestResultsHeading, 2)));
    EXPECT_TRUE(containsAll(capture.pointsIn({255, 255, 255}),
                            expectedTextPoints(200, 0, texts::kResultsHint)));
    const Extent frame = antsExtent(capture);
    EXPECT_EQ(frame.left, 145);
    EXPECT_EQ(frame.bottom, 20);
    EXPECT_EQ(frame.right, 145 + 350 - 1);
    EXPECT_EQ(frame.top, 20 + 410 - 1);
}

TEST_F(ResultsScreenTest, RowsStandTwentyApartWithScoresEndingAt490) {
    const struct {
        uint8_t type;
        const HighScoreTable& table;
        int captionX;
        const char* caption;
    } cases[] = {{0, classicHighScores, 110, texts::kClassicTableCaption},
                 {1, colourHighScores, 140, texts::kColourTableCaption}};
    std::strcpy(colourHighScores[3].name, "W");
    colourHighScores[3].score = 65535;
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.type});
        resultsTableType = c.type;
        const Capture capture = draw();
        const std::set<Spot> blocks = capture.squareCorners(2);
        EXPECT_TRUE(containsAll(blocks, expectedTextBlocks(c.captionX, 430, c.caption, 2)));
        for (int e = 0; e < kHighScoreRows; ++e) {
            const int y = 400 - 20 * e;
            const std::string score = std::to_string(c.table[e].score);
            EXPECT_TRUE(containsAll(blocks, expectedTextBlocks(150, y, c.table[e].name, 2))) << e;
            EXPECT_TRUE(containsAll(blocks, expectedTextBlocks(2 * (245 - textWidth(score.c_str())),
                                                               y, score.c_str(), 2)))
                << e;
            // The last ink column of every score ends one spacing column short of 490.
            EXPECT_EQ(rowRight(capture, y, 300), 489) << e;
        }
    }
}

// The rows are names and scores alone: nothing stands left of the names, no rank or number.
TEST_F(ResultsScreenTest, RowsCarryNoRankBesideTheirNames) {
    for (uint8_t type : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(int{type});
        resultsTableType = type;
        const Capture capture = draw();
        int leftmost = 640;
        for (const CapturedSquare& s : capture.squares) {
            if (s.side == 2 && s.y < 430) { // below the caption: the twenty rows
                leftmost = std::min(leftmost, s.x);
            }
        }
        EXPECT_GE(leftmost, 150);
    }
}

// A results file may hold names of 255 characters. Those that start right of the frame change no
// pixel: the screen shows and sends exactly what it does with every name cut to the characters
// that start inside the frame, whatever the rest of the name holds.
TEST_F(ResultsScreenTest, LongNamesSendOnlyWhatShows) {
    const std::string letters = "BrikavelaWM0123456789 Anonymous";
    for (uint8_t type : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(int{type});
        resultsTableType = type;
        HighScoreTable& table = type == 0 ? classicHighScores : colourHighScores;
        std::vector<std::string> cut;
        for (int e = 0; e < kHighScoreRows; ++e) {
            std::string name;
            for (int c = 0; c < 255; ++c) {
                name += letters[static_cast<size_t>(c + e) % letters.size()];
            }
            std::strcpy(table[e].name, name.c_str());
            // A character starts at 151 + 2 x (width of the characters before it).
            size_t shown = 0;
            while (shown < name.size() &&
                   151 + 2 * textWidth(name.substr(0, shown).c_str()) < 641) {
                ++shown;
            }
            ASSERT_LT(shown, 60u);
            cut.push_back(name.substr(0, shown));
        }
        drawResultsScreen(); // the marching frame takes its step once
        context_->clear();
        const uint32_t longSent = context_->primitivesSent(drawResultsScreen);
        const std::vector<uint8_t> longFrame = context_->frame();
        for (int e = 0; e < kHighScoreRows; ++e) {
            std::strcpy(table[e].name, cut[static_cast<size_t>(e)].c_str());
        }
        context_->clear();
        const uint32_t cutSent = context_->primitivesSent(drawResultsScreen);
        EXPECT_EQ(context_->frame(), longFrame);
        EXPECT_EQ(longSent, cutSent);
    }
}

TEST_F(ResultsScreenTest, UnknownTableTypeShowsNeitherCaptionNorRows) {
    resultsTableType = 2;
    const Capture capture = draw();
    for (const CapturedSquare& s : capture.squares) {
        EXPECT_GE(s.y, 450) << "only the heading is drawn in blocks";
    }
    EXPECT_EQ(antsExtent(capture).left, 145);
}

TEST_F(ResultsScreenTest, EscapeOrEnterReturnsToTheRootOnce) {
    const struct {
        uint8_t escape;
        uint8_t enter;
        bool leaves;
    } cases[] = {{1, 0, true}, {0, 1, true}, {1, 1, true}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.escape} << int{c.enter});
        appState = kAppResults;
        menuDepth = 1;
        keyStateTable[kVkEscape] = c.escape;
        keyStateTable[kVkReturn] = c.enter;
        keyStateTable[kVkSpace] = 1;
        renderFrame();
        EXPECT_EQ(appState, c.leaves ? kAppMenu : kAppResults);
        EXPECT_EQ(menuDepth, c.leaves ? 0 : 1);
        EXPECT_EQ(keyStateTable[kVkEscape], 0);
        EXPECT_EQ(keyStateTable[kVkReturn], 0);
        EXPECT_EQ(keyStateTable[kVkSpace], 1) << "other keys stay pending";
    }
}

// Opening the window (also on the full-screen toggle) leaves texturing on with the black title
// image bound; the results screen has no title quad to turn it off.
TEST_F(ResultsScreenTest, ReopenedWindowStillShowsTheTable) {
    ASSERT_TRUE(createTitleTexture());
    ASSERT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    drawCurrentScreen();
    int brightest = 0;
    const std::vector<uint8_t> frame = context_->frame();
    for (int y = 0; y < 16; ++y) {
        for (int x = 200; x < 400; ++x) {
            brightest = std::max<int>(brightest, frame[(static_cast<size_t>(y) * 640 + x) * 3]);
        }
    }
    EXPECT_EQ(brightest, 255) << "the white hint line is drawn untextured";
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(ResultsScreenTest, UnknownAppStateDrawsNothing) {
    appState = 7;
    const Capture capture = captureDrawing(drawCurrentScreen);
    EXPECT_TRUE(capture.points.empty());
    EXPECT_TRUE(capture.lines.empty());
    EXPECT_TRUE(capture.triangles.empty());
}

} // namespace
