// Every screen in every language the build has (the source texts and each catalog of the build
// tree): each text stays inside the room the screen gives it and clear of the others and of the
// well, the title and the frames. Run for a new language as soon as its catalog is built.
#include "game/game_record.h"
#include "game/game_start.h"
#include "game/replay_playback.h"
#include "game/replay_tape.h"
#include "game/score_messages.h"
#include "language/interface_language.h"
#include "language/translation.h"
#include "menu/menu_tree.h"
#include "platform/virtual_keys.h"
#include "render/game_over_screen.h"
#include "render/game_screen.h"
#include "render/menu_screen.h"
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
#include "tests/support/scratch_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr Colour3 kWhite{255, 255, 255};
constexpr int kScreenWidth = 640;

// How many ink pixels a text has: the points or squares it draws when nothing is clipped.
int inkOf(const char* text) {
    int ink = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        const GlyphEntry& glyph = glyphTable.glyphs[static_cast<uint8_t>(*c)];
        for (int i = 0; i < glyph.width * kGlyphSide; ++i) {
            ink += glyph.pixels[i];
        }
    }
    return ink;
}

// The ink of the texts a menu level shows from its entry top on: its visible entries (the
// current option of a value entry) and the heading of the entry that opened it.
int inkOfLevel(const MenuList& level, const MenuItem* opener, int top) {
    int ink = opener != nullptr ? inkOf(opener->header) : 0;
    for (int i = top; i < level.itemCount && i < top + kMenuVisibleRows; ++i) {
        const MenuItem& item = level.items[i];
        ink += inkOf(item.caption);
        if (item.optionCount > 0) {
            ink += inkOf(item.options[item.value]);
        }
    }
    return ink;
}

class TranslatedScreens : public ScreenTest, public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        const std::optional<LanguageChoice> choice =
            requestedLanguage(GetParam(), {BRIK_BUILD_LOCALE_DIR});
        ASSERT_TRUE(choice.has_value());
        ASSERT_TRUE(useLanguage(*choice));
        ScreenTest::SetUp();
        setTime(kStartTime + 10000); // past the start-up fade
    }
    void TearDown() override {
        ScreenTest::TearDown();
        useSourceTexts();
    }

    // The white pixels of the read-back frame between two drawing-space heights, the scroll
    // arrows of a long level (x 311 to 329, y 102 to 120 and 362 to 380) aside.
    int whitePixelsOfFrame(int fromY, int toY) const {
        const std::vector<uint8_t> frame = context_->frame();
        int count = 0;
        for (int row = fromY - 1; row < toY; ++row) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const bool arrows = x >= 311 && x <= 329 &&
                                    ((row >= 101 && row <= 120) || (row >= 361 && row <= 380));
                if (arrows) {
                    continue;
                }
                const uint8_t* p = &frame[(static_cast<size_t>(row) * kScreenWidth + x) * 3];
                count += p[0] == 255 && p[1] == 255 && p[2] == 255;
            }
        }
        return count;
    }
};

// Between the credit line (y 1 to 17) and the title (from y 381), never at the frame's edges,
// and the marching frame around the selection inside the frame.
TEST_P(TranslatedScreens, MenuTextsStayBetweenTheCreditsAndTheTitle) {
    constexpr int kAboveCredits = 18;
    constexpr int kBelowTitle = 380;
    MenuList* root = menuStack[0];
    // Every level: the root, each of its submenus, and the controls under the options.
    struct Level {
        const MenuList* parent;
        int opener;
        const MenuList* level;
    };
    std::vector<Level> levels = {{nullptr, -1, root}};
    for (int entry = 0; entry < root->itemCount; ++entry) {
        levels.push_back({root, entry, root->items[entry].submenu});
    }
    MenuList* options = root->items[1].submenu;
    levels.push_back({options, 3, options->items[3].submenu});
    for (const auto& [parent, opener, level] : levels) {
        SCOPED_TRACE(opener);
        menuDepth = parent == nullptr ? 0 : parent == root ? 1 : 2;
        if (menuDepth >= 1) {
            menuSelection[0] = static_cast<int8_t>(menuDepth == 1 ? opener : 1);
            menuStack[1] = menuDepth == 1 ? const_cast<MenuList*>(level) : options;
        }
        if (menuDepth == 2) {
            menuSelection[1] = static_cast<int8_t>(opener);
            menuStack[2] = const_cast<MenuList*>(level);
        }
        rowWidth = measureMenuLevel();
        for (int selected = 0; selected < level->itemCount; ++selected) {
            SCOPED_TRACE(selected);
            menuSelection[menuDepth] = static_cast<int8_t>(selected);
            // Scrolled as the arrows scroll a long level: the selection is the last row shown.
            const int top = std::max(0, selected - (kMenuVisibleRows - 1));
            menuScrollTop[menuDepth] = static_cast<int8_t>(top);
            const Capture capture = captureDrawing(drawMenuScreen);
            const std::set<Spot> white = capture.pointsIn(kWhite);
            // Every ink pixel is there: nothing was clipped at the frame's edges.
            EXPECT_EQ(
                static_cast<int>(white.size()),
                inkOfLevel(*level, parent == nullptr ? nullptr : &parent->items[opener], top));
            const Extent ink = extentOf(white);
            EXPECT_GE(ink.left, 1);
            EXPECT_LE(ink.right, kScreenWidth - 2);
            EXPECT_GE(ink.bottom, kAboveCredits);
            EXPECT_LE(ink.top, kBelowTitle);
            const Extent frame = antsExtent(capture);
            EXPECT_GE(frame.left, 1);
            EXPECT_LE(frame.right, kScreenWidth - 2);
            // Read back, every white point is a pixel of its own: no text lies over another.
            context_->clear();
            drawMenuScreen();
            EXPECT_EQ(whitePixelsOfFrame(kAboveCredits, kBelowTitle),
                      static_cast<int>(white.size()));
        }
    }
}

// The help lines and every award line, at the longest numbers the wells allow, end left of the
// well; the labels and values stay in the column left of it.
TEST_P(TranslatedScreens, GameTextsEndLeftOfTheWell) {
    std::vector<std::string> lines;
    for (const char* row : {texts::kOneRow.c_str(), texts::kTwoRows.c_str(),
                            texts::kThreeRows.c_str(), texts::kFourRows.c_str()}) {
        lines.push_back(translated(row));
    }
    for (int rows = 5; rows <= 19; ++rows) {
        lines.push_back(
            withValues(translated(texts::kManyRowsAward),
                       {{"points", intToText(rows * (rows + 1) / 2)}, {"rows", intToText(rows)}}));
    }
    for (int cells = 3; cells <= 20; ++cells) {
        for (const char* award :
             {texts::kHorizontalRunAward.c_str(), texts::kVerticalRunAward.c_str()}) {
            lines.push_back(withValues(translated(award), {{"points", intToText(5 * cells)},
                                                           {"cells", intToText(cells)}}));
        }
    }
    for (int8_t action : {kStartClassicAction, kStartColourAction}) {
        SCOPED_TRACE(int(action));
        // The help lines first, then the award lines a screenful at a time.
        startGame(action);
        GameRecord& record = *gameRecord;
        record.score = 999999;
        for (size_t first = 0; first <= lines.size(); first += 15) {
            SCOPED_TRACE(first);
            if (first > 0) {
                clearMessages(0);
                for (size_t k = first - 15; k < lines.size() && k < first; ++k) {
                    addMessage(0, lines[k].c_str(), 3000, {255, 255, 255});
                }
            }
            const Capture capture = captureDrawing([&] { drawGameScreen(record); });
            int ink = inkOf(translated(texts::kScoreLabel)) + inkOf(translated(texts::kTimeLabel)) +
                      inkOf(std::to_string(record.score).c_str()) +
                      inkOf(formatPlayTime(shownPlayTime(record, frameClock)).c_str());
            int y = wallTop(record) - 90;
            for (const ScoreMessage& m : record.messages) {
                ink += y > 0 ? inkOf(m.text.c_str()) : 0;
                y -= 16;
            }
            EXPECT_EQ(static_cast<int>(capture.points.size()), ink);
            for (const CapturedPoint& p : capture.points) {
                ASSERT_LT(p.x, record.wellOriginX - 1) << p.x << ", " << p.y;
                ASSERT_GT(p.y, 0);
            }
            // Read back, the well is the same as with no text at all.
            context_->clear();
            drawGameScreen(record);
            const std::vector<uint8_t> withTexts = context_->frame();
            const auto messages = record.messages;
            const std::string score = std::to_string(record.score);
            clearMessages(0);
            record.score = 0;
            context_->clear();
            drawGameScreen(record);
            const std::vector<uint8_t> without = context_->frame();
            for (const ScoreMessage& m : messages) {
                addMessage(0, m.text.c_str(), m.duration, m.colour);
            }
            record.score = 999999;
            for (size_t row = 0; row < 480; ++row) {
                const size_t from = (row * kScreenWidth + record.wellOriginX - 1) * 3;
                const size_t to = (row + 1) * kScreenWidth * 3;
                ASSERT_TRUE(std::equal(withTexts.begin() + from, withTexts.begin() + to,
                                       without.begin() + from))
                    << "row " << row;
            }
        }
    }
}

// The words inside the frame; the prompt inside the name box's width and above it.
TEST_P(TranslatedScreens, GameOverWordsAndPromptStayInTheirPlaces) {
    startGame(kStartClassicAction);
    GameRecord& record = *gameRecord;
    record.gameOver = 1;
    record.playerName[0] = '\0';
    record.gameOverTime = kStartTime - 6000;
    const Capture capture = captureDrawing([&] { drawGameOver(record); });
    const std::set<Spot> words = capture.squareCorners(10);
    EXPECT_EQ(static_cast<int>(words.size()),
              inkOf(translated(texts::kGameWord)) + inkOf(translated(texts::kOverWord)));
    const Extent w = extentOf(words);
    EXPECT_GE(w.left, 0);
    EXPECT_LE(w.right + 10, kScreenWidth);
    const std::set<Spot> prompt = capture.squareCorners(2);
    EXPECT_EQ(static_cast<int>(prompt.size()), inkOf(translated(texts::kEnterYourName)));
    const Extent p = extentOf(prompt);
    EXPECT_GE(p.left, 175);
    EXPECT_LE(p.right + 2, 470); // the box's right edge
    EXPECT_GE(p.bottom, 245);    // above the box's top edge
    EXPECT_LT(p.top + 2, w.top - 80) << "the prompt reaches into the upper word";
}

// Heading, caption and rows inside the frame; the hint below the table's frame.
TEST_P(TranslatedScreens, ResultsTextsStayOnTheScreen) {
    appState = kAppResults;
    for (uint8_t type : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(int(type));
        resultsTableType = type;
        const Capture capture = captureDrawing(drawResultsScreen);
        const HighScoreTable& table = *shownResultsTable();
        int ink = inkOf(translated(texts::kBestResultsHeading)) +
                  inkOf(translated(type == 0 ? texts::kClassicTableCaption.c_str()
                                             : texts::kColourTableCaption.c_str()));
        for (int e = 0; e < kHighScoreRows; ++e) {
            ink += inkOf(table[e].name) + inkOf(std::to_string(table[e].score).c_str());
        }
        EXPECT_EQ(static_cast<int>(capture.squareCorners(2).size()), ink);
        EXPECT_EQ(static_cast<int>(capture.pointsIn(kWhite).size()),
                  inkOf(translated(texts::kResultsHint)));
        const Extent blocks = extentOf(capture.squareCorners(2));
        EXPECT_GE(blocks.left, 0);
        EXPECT_LE(blocks.right + 2, kScreenWidth);
        const Extent hint = extentOf(capture.pointsIn(kWhite));
        EXPECT_GE(hint.left, 0);
        EXPECT_LT(hint.right, kScreenWidth);
        EXPECT_LT(hint.top, 20);
    }
}

// With a row marked, the line where the hint stands (the row has a replay, or none) stays on the
// screen below the table's frame.
TEST_P(TranslatedScreens, MarkedResultsLinesStayOnTheScreen) {
    ScratchDirectory scratch("brik_translated_marked");
    appState = kAppResults;
    resultsTableType = 1;
    resultsMarkedRow = 2;
    ReplayTape tape;
    tape.gameType = 1;
    tape.playerName = colourHighScores[2].name;
    tape.end.score = colourHighScores[2].score;
    for (bool kept : {false, true}) {
        SCOPED_TRACE(kept);
        if (kept) {
            ASSERT_TRUE(saveReplay(tape));
        }
        const Capture capture = captureDrawing(drawResultsScreen);
        const char* line =
            translated(kept ? texts::kResultsMarkedHint.c_str() : texts::kResultsNoReplay.c_str());
        EXPECT_EQ(static_cast<int>(capture.pointsIn(kWhite).size()), inkOf(line));
        const Extent hint = extentOf(capture.pointsIn(kWhite));
        EXPECT_GE(hint.left, 0);
        EXPECT_LT(hint.right, kScreenWidth);
        EXPECT_LT(hint.top, 20);
    }
    resultsMarkedRow = kNoMarkedRow;
}

// The replay's own lines stand in the column right of the widest well, inside the screen, the
// widest name the name box takes included.
TEST_P(TranslatedScreens, ReplayLinesStayRightOfTheWell) {
    constexpr int kRightOfTheWells = 493;
    constexpr Colour3 kLineColour{255, 170, 255};
    ReplayTape tape;
    tape.gameType = 1;
    tape.playerName = "WWWWWW";
    ReplayEventWriter(tape.events).add({ReplayEvent::Update, 5, kReplayActiveBit});
    watchReplay(tape, false);
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast);
        keyStateTable[kVkRight] = fast ? 1 : 0;
        const Capture capture = captureDrawing(drawReplayScreen);
        std::set<Spot> column;
        for (const Spot& s : capture.pointsIn(kLineColour)) {
            if (s.first >= kRightOfTheWells) {
                column.insert(s);
            }
        }
        int ink = inkOf((std::string(translated(texts::kReplayOf)) + tape.playerName).c_str()) +
                  inkOf(translated(texts::kReplayPauseKey)) +
                  inkOf(translated(texts::kReplayFastKey)) +
                  inkOf(translated(texts::kReplayLeaveKey));
        if (fast) {
            ink += inkOf(translated(texts::kReplayFast));
        }
        EXPECT_EQ(static_cast<int>(column.size()), ink);
        EXPECT_LT(extentOf(column).right, kScreenWidth);
    }
    keyStateTable[kVkRight] = 0;
    forgetWatchedReplay();
    for (const char* line : {texts::kReplayPaused.c_str(), texts::kReplayMismatch.c_str()}) {
        EXPECT_LE(kReplayTextX + textWidth(translated(line)), kScreenWidth) << translated(line);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, TranslatedScreens,
                         ::testing::ValuesIn(availableLanguages({BRIK_BUILD_LOCALE_DIR})),
                         [](const auto& info) { return info.param; });

} // namespace
