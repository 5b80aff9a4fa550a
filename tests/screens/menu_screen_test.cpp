// The menu screen: entries, highlight, frame, heading, arrows, credit lines and start-up fade.
#include "render/menu_screen.h"

#include "menu/menu_tree.h"
#include "render/frame.h"
#include "resources/texts.h"
#include "state/app_state.h"
#include "state/font.h"
#include "tests/screens/screen_test_support.h"
#include "title/title_texture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// These tests check the menu screen's layout arithmetic directly, then check real drawings of it.
// The drawing tests set the global menu state (stack, depth, selection, scroll top, row width),
// draw, and compare either captured points and triangles or pixels read back from the frame. The
// fixture's two open helpers put that state into a consistent order, so a test that changes the
// selection or scroll does it after calling them. Heights count upward from the bottom of a
// 640-wide screen, so later entries have smaller y.
constexpr Colour3 kWhite{255, 255, 255};
constexpr Colour3 kBlack{0, 0, 0};
constexpr Colour3 kGrey{80, 80, 80};

// One level length and scroll position with the layout expected for it; top is the index of the
// first visible entry.
struct LayoutCase {
    int itemCount;
    int top;
    // Up to eight entries the block is centred vertically: firstY is 220 + 15 * itemCount, so 3
    // entries give 265 and 8 give 340. Longer levels stay at 340 and scroll instead.
    int firstY;
    // Hidden means the level fits in eight rows. Otherwise an arrow is Stopped at its end of the
    // scroll range and Open elsewhere; the last top is itemCount - 8, which is 2 for ten entries.
    ArrowState up;
    ArrowState down;
};

TEST(MenuLayout, PlacesLevelsAndArrowsByLengthAndScroll) {
    const LayoutCase cases[] = {
        {4, 0, 280, ArrowState::Hidden, ArrowState::Hidden},
        {3, 0, 265, ArrowState::Hidden, ArrowState::Hidden},
        {2, 0, 250, ArrowState::Hidden, ArrowState::Hidden},
        {8, 0, 340, ArrowState::Hidden, ArrowState::Hidden},
        {9, 0, 340, ArrowState::Stopped, ArrowState::Open},
        {9, 1, 340, ArrowState::Open, ArrowState::Stopped},
        {10, 0, 340, ArrowState::Stopped, ArrowState::Open},
        {10, 1, 340, ArrowState::Open, ArrowState::Open},
        {10, 2, 340, ArrowState::Open, ArrowState::Stopped},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.itemCount << " entries from " << c.top);
        const MenuLayout layout = menuLayout(c.itemCount, c.top);
        EXPECT_EQ(layout.firstY, c.firstY);
        EXPECT_EQ(layout.up, c.up);
        EXPECT_EQ(layout.down, c.down);
    }
    // A scrolled level puts its first visible entry at the top, the last visible 210 lower.
    const MenuLayout scrolled = menuLayout(10, 2);
    // Arguments are the layout, the entry's index in the whole level and the scroll top. Entry 9
    // with top 2 stands in row 7, so 340 - 7 * 30 = 130.
    EXPECT_EQ(menuEntryY(scrolled, 2, 2), 340);
    EXPECT_EQ(menuEntryY(scrolled, 9, 2), 130);
}

// Alpha is that of the black cover: 255 less one for each full 20 ms, with the division rounding
// down. So 19 ms still gives 255, 2550 gives 255 - 127 = 128, and 5099 gives 1, the last step
// before the cover is gone.
TEST(MenuLayout, StartupFadeComesUpFromBlackOverFiveSeconds) {
    const std::pair<int32_t, int> cases[] = {
        {0, 255}, {19, 255}, {20, 254}, {2550, 128}, {5099, 1}};
    for (const auto& [t, alpha] : cases) {
        EXPECT_EQ(startupFadeAlpha(t), alpha) << "t " << t;
    }
    // A hidden arrow has a colour too, black, because the screen draws its triangles even when
    // there is nothing to scroll.
    EXPECT_EQ(arrowColour(ArrowState::Hidden), kBlack);
    EXPECT_EQ(arrowColour(ArrowState::Stopped), kGrey);
    EXPECT_EQ(arrowColour(ArrowState::Open), kWhite);
}

class MenuScreenTest : public ScreenTest {
  protected:
    void TearDown() override {
        // The global stack may still point at this fixture's own level, which dies with the
        // fixture. The pointer is cleared before the base teardown so nothing can follow it
        // afterwards; a submenu of the real menu is left in place.
        if (menuStack[1] == &longLevel_) {
            menuStack[1] = nullptr;
        }
        ScreenTest::TearDown();
    }

    // Opens a level of `count` plain entries at depth 1 below the root's first entry.
    void openLongLevel(int count, int top, int selected) {
        // The vector is filled before its data pointer is taken below, since assign may move the
        // storage. The count, top and selection are narrowed to int8_t, so they must not exceed
        // 127.
        longItems_.assign(static_cast<size_t>(count), MenuItem{});
        for (MenuItem& item : longItems_) {
            item.caption = texts::kBack;
            item.header = texts::kEmpty;
        }
        longLevel_.items = longItems_.data();
        longLevel_.itemCount = static_cast<int8_t>(count);
        menuSelection[0] = 0;
        menuDepth = 1;
        menuStack[1] = &longLevel_;
        menuScrollTop[1] = static_cast<int8_t>(top);
        menuSelection[1] = static_cast<int8_t>(selected);
        // Measuring takes no arguments and works on the current level, so depth, stack and items
        // have to be set first. Drawing relies on the resulting rowWidth.
        rowWidth = measureMenuLevel();
    }

    // Opens the submenu of root entry `entry`, as Enter on it does.
    void openSubmenu(int entry) {
        // The root selection is set as well as the stack, because the heading shown above a
        // submenu belongs to the root entry that opened it. The entry must have a submenu, as the
        // pointer is dereferenced without a check.
        menuSelection[0] = static_cast<int8_t>(entry);
        MenuList* sub = menuStack[0]->items[entry].submenu;
        menuDepth = 1;
        menuStack[1] = sub;
        // The level opens on its remembered entry, not on the first one, and always unscrolled.
        menuSelection[1] = sub->rememberedIndex;
        menuScrollTop[1] = 0;
        rowWidth = measureMenuLevel();
    }

    // The colour of each arrow's two triangles as drawn, or nothing when they are missing.
    static std::vector<Colour3> arrowColours(const Capture& capture, int tipY, int baseY) {
        // One colour is returned per matching triangle, so comparing with a one-element vector
        // also fails if a triangle is missing or drawn twice.
        std::vector<Colour3> colours;
        for (const CapturedTriangle& t : capture.triangles) {
            // Corners are compared as a set, so the order in which the vertices were sent does not
            // matter. A tip above its base is an up arrow, a tip below it a down arrow. The colour
            // is taken from the first corner alone.
            std::set<Spot> corners(std::begin(t.corners), std::end(t.corners));
            if (corners == std::set<Spot>{{320, tipY}, {311, baseY}, {329, baseY}}) {
                colours.push_back(t.colours[0]);
            }
        }
        return colours;
    }

    std::vector<MenuItem> longItems_;
    MenuList longLevel_;
};

// The left edge is 320 minus half the caption width, with an odd width rounded down to even first:
// a width of 75 gives 37, so the text starts at x 283.
TEST_F(MenuScreenTest, RootEntriesStandThirtyApartCentredOn320) {
    const Capture capture = captureDrawing(drawMenuScreen);
    const std::set<Spot> white = capture.pointsIn(kWhite);
    const std::pair<const char*, int> rows[] = {{texts::kNewGame, 280},
                                                {texts::kOptions, 250},
                                                {texts::kBestResults, 220},
                                                {texts::kExit, 190}};
    for (const auto& [caption, y] : rows) {
        SCOPED_TRACE(caption);
        const int w = textWidth(caption);
        EXPECT_TRUE(containsAll(white, expectedTextPoints(320 - (w - w % 2) / 2, y, caption)));
    }
}

TEST_F(MenuScreenTest, RootCaptionInkIsCentredInTheFrame) {
    drawMenuScreen();
    const std::vector<uint8_t> frame = context_->frame();
    for (int y : {280, 250, 220, 190}) {
        SCOPED_TRACE(y);
        // The bounds start crossed over, so a row without any white pixel leaves left greater than
        // right and stops at the assertion below.
        int left = 640;
        int right = -1;
        for (int row = y; row < y + 16; ++row) {
            for (int x = 0; x < 640; ++x) {
                // The frame is tightly packed, three bytes a pixel, with row 0 at the bottom.
                const uint8_t* p = &frame[(static_cast<size_t>(row) * 640 + x) * 3];
                if (p[0] == 255 && p[1] == 255 && p[2] == 255) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        ASSERT_LE(left, right);
        // The tolerance allows for odd widths being rounded down and for the blank column that
        // ends the last glyph.
        EXPECT_NEAR((left + right) / 2.0, 320.0, 3.0);
    }
}

TEST_F(MenuScreenTest, RootLevelHasNoHeadingAndBlackArrows) {
    const Capture capture = captureDrawing(drawMenuScreen);
    // Each arrow is two stacked triangles: tips at 371 and 380 for the upper one, at 102 and 111
    // for the lower. A root level that fits still draws them, in black.
    EXPECT_EQ(arrowColours(capture, 371, 362), (std::vector<Colour3>{kBlack}));
    EXPECT_EQ(arrowColours(capture, 380, 371), (std::vector<Colour3>{kBlack}));
    EXPECT_EQ(arrowColours(capture, 102, 111), (std::vector<Colour3>{kBlack}));
    EXPECT_EQ(arrowColours(capture, 111, 120), (std::vector<Colour3>{kBlack}));
    for (const Spot& p : capture.pointsIn(kWhite)) {
        EXPECT_LT(p.second, 340) << "white ink at the heading's height";
    }
}

TEST_F(MenuScreenTest, HighlightFrameFitsTheSelectedCaption) {
    for (int selected = 0; selected < 4; ++selected) {
        menuSelection[0] = static_cast<int8_t>(selected);
        const int w = textWidth(menuStack[0]->items[selected].caption);
        const int hw = (w - w % 2) / 2;
        const int ys = 280 - 30 * selected;
        const Extent frame = antsExtent(captureDrawing(drawMenuScreen));
        SCOPED_TRACE(selected);
        // The frame reaches 6 pixels beyond the caption on both sides. For a width of 51, hw is 25
        // and the frame spans 289 to 350 inclusive; for the entry at y 280 it runs from 273 to
        // 300.
        EXPECT_EQ(frame.left, 314 - hw);
        EXPECT_EQ(frame.right, 314 - hw + 2 * hw + 12 - 1);
        EXPECT_EQ(frame.bottom, ys - 7);
        EXPECT_EQ(frame.top, ys - 7 + 27);
    }
}

TEST_F(MenuScreenTest, ValueEntriesShareTheRowWidthAndTheirHighlightSpansIt) {
    openSubmenu(1);
    // Must follow openSubmenu, which measures rowWidth for the level just opened.
    const int hr = (rowWidth - rowWidth % 2) / 2;
    menuSelection[1] = 1;
    const Capture capture = captureDrawing(drawMenuScreen);
    const std::set<Spot> white = capture.pointsIn(kWhite);
    // Nine entries: a long level, from y 340 down.
    for (int i = 0; i < 3; ++i) {
        const MenuItem& item = menuStack[1]->items[i];
        const int y = 340 - 30 * i;
        const char* option = item.options[item.value];
        SCOPED_TRACE(item.caption);
        EXPECT_TRUE(containsAll(white, expectedTextPoints(320 - hr, y, item.caption)));
        EXPECT_TRUE(
            containsAll(white, expectedTextPoints(320 + hr - textWidth(option), y, option)));
        std::set<Spot> row;
        for (const Spot& p : white) {
            if (p.second >= y && p.second < y + 16) {
                row.insert(p);
            }
        }
        // Every glyph starts in its first column and ends one blank column before its advance.
        EXPECT_EQ(extentOf(row).left, 320 - hr);
        // The option's advance ends at 320 + hr, so its last column is 320 + hr - 1; that one is
        // blank and the ink stops one pixel earlier.
        EXPECT_EQ(extentOf(row).right, 320 + hr - 2);
    }
    const Extent frame = antsExtent(capture);
    EXPECT_EQ(frame.left, 314 - hr);
    EXPECT_EQ(frame.right, 325 + hr);
    EXPECT_EQ(frame.bottom, 310 - 7);

    // "Возврат", the ninth, once the level has scrolled: the highlight fits the caption alone.
    menuSelection[1] = 8;
    // With nine entries the only scrolled position is 1. Entry 8 then stands in row 7 at y 130,
    // putting the frame's bottom at 123.
    menuScrollTop[1] = 1;
    const int w = textWidth(texts::kBack);
    const Extent back = antsExtent(captureDrawing(drawMenuScreen));
    EXPECT_EQ(back.left, 314 - (w - w % 2) / 2);
    EXPECT_EQ(back.bottom, 340 - 30 * 7 - 7);
}

// A two-entry level starts at 250, so its entries stand at 250 and 220, while the heading keeps
// its fixed height of 340.
TEST_F(MenuScreenTest, HeadingOfTheOpeningEntryStandsAbove) {
    openSubmenu(3);
    const Capture capture = captureDrawing(drawMenuScreen);
    const std::set<Spot> white = capture.pointsIn(kWhite);
    const int hw = textWidth(texts::kReallyExit);
    EXPECT_TRUE(
        containsAll(white, expectedTextPoints(320 - (hw - hw % 2) / 2, 340, texts::kReallyExit)));
    const int yes = textWidth(texts::kYes);
    const int no = textWidth(texts::kNo);
    EXPECT_TRUE(
        containsAll(white, expectedTextPoints(320 - (yes - yes % 2) / 2, 250, texts::kYes)));
    EXPECT_TRUE(containsAll(white, expectedTextPoints(320 - (no - no % 2) / 2, 220, texts::kNo)));
    // "Нет" is selected when the level opens.
    EXPECT_EQ(antsExtent(capture).bottom, 220 - 7);
}

TEST_F(MenuScreenTest, NewGameLevelHasNoHeading) {
    openSubmenu(0);
    const Capture capture = captureDrawing(drawMenuScreen);
    for (const Spot& p : capture.pointsIn(kWhite)) {
        EXPECT_LT(p.second, 340);
    }
}

// A scroll top and the colours both triangles of each arrow should have there.
struct ScrollCase {
    int top;
    Colour3 up;
    Colour3 down;
};

TEST_F(MenuScreenTest, LongLevelShowsEightEntriesAndArrowsByScroll) {
    const ScrollCase cases[] = {{0, kGrey, kWhite}, {1, kWhite, kWhite}, {2, kWhite, kGrey}};
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.top);
        // The selection equals the scroll top, which keeps the highlight on the first visible row
        // at every position.
        openLongLevel(10, c.top, c.top);
        const Capture capture = captureDrawing(drawMenuScreen);
        EXPECT_EQ(arrowColours(capture, 371, 362), (std::vector<Colour3>{c.up}));
        EXPECT_EQ(arrowColours(capture, 380, 371), (std::vector<Colour3>{c.up}));
        EXPECT_EQ(arrowColours(capture, 102, 111), (std::vector<Colour3>{c.down}));
        EXPECT_EQ(arrowColours(capture, 111, 120), (std::vector<Colour3>{c.down}));
        const std::set<Spot> white = capture.pointsIn(kWhite);
        const int w = textWidth(texts::kBack);
        for (int row = 0; row < 8; ++row) {
            EXPECT_TRUE(containsAll(
                white, expectedTextPoints(320 - (w - w % 2) / 2, 340 - 30 * row, texts::kBack)));
        }
        // Nothing of a ninth entry below the last visible one.
        for (const Spot& p : white) {
            EXPECT_GE(p.second, 130);
        }
    }
}

// Entry 9 is selected while entries 0 to 7 are visible. Both parts of the highlight have to be
// absent: the outline's lines and the triangles with the dark blue centre colour.
TEST_F(MenuScreenTest, SelectionOutsideTheVisibleRowsDrawsNoHighlight) {
    openLongLevel(10, 0, 9);
    const Capture capture = captureDrawing(drawMenuScreen);
    EXPECT_TRUE(capture.linesIn(kAntsColour).empty());
    for (const CapturedTriangle& t : capture.triangles) {
        for (const Colour3& c : t.colours) {
            EXPECT_FALSE(c.red == 0 && c.green == 0 && c.blue == 48) << "highlight centre drawn";
        }
    }
}

// Opening the window leaves texturing on with the black title image bound; the first menu frame
// after it still shows its entries.
TEST_F(MenuScreenTest, FirstFrameAfterOpeningShowsTheEntries) {
    ASSERT_TRUE(createTitleTexture());
    appState = kAppMenu;
    drawCurrentScreen();
    int brightest = 0;
    const std::vector<uint8_t> frame = context_->frame();
    // This box covers the middle of the second root entry at y 250. Text drawn through the black
    // texture would come out black, so a full 255 shows that texturing did not affect it.
    for (int x = 280; x < 360; ++x) {
        for (int y = 250; y < 266; ++y) {
            brightest = std::max<int>(brightest, frame[(static_cast<size_t>(y) * 640 + x) * 3]);
        }
    }
    EXPECT_EQ(brightest, 255);
}

TEST_F(MenuScreenTest, CreditLinesSitOnTheBottomLineAtBothEdges) {
    const Capture capture = captureDrawing(drawMenuScreen);
    const std::set<Spot> credits = capture.pointsIn(kCreditColour);
    EXPECT_TRUE(containsAll(credits, expectedTextPoints(1, 1, texts::kCreditLine)));
    const int w = textWidth(texts::kPortCreditLine);
    // The right-hand line starts at 640 - w so that its advance ends at the screen edge; its blank
    // last column leaves 638 as the rightmost ink.
    EXPECT_TRUE(containsAll(credits, expectedTextPoints(640 - w, 1, texts::kPortCreditLine)));
    EXPECT_EQ(extentOf(credits).left, 1);
    EXPECT_EQ(extentOf(credits).right, 638);
}

TEST_F(MenuScreenTest, StartupFadeDarkensTheWholeScreenUntil5100) {
    // Clears, draws and returns the brightest green value in the middle of the fourth root entry
    // at y 190. Clearing first keeps a brighter earlier frame from counting.
    const auto whiteInk = [&]() {
        context_->clear();
        drawMenuScreen();
        int brightest = 0;
        const std::vector<uint8_t> frame = context_->frame();
        for (int row = 190; row < 206; ++row) {
            for (int x = 280; x < 360; ++x) {
                brightest =
                    std::max<int>(brightest, frame[(static_cast<size_t>(row) * 640 + x) * 3 + 1]);
            }
        }
        return brightest;
    };
    setTime(0);
    EXPECT_EQ(whiteInk(), 0);
    setTime(2550);
    // White under black of alpha 128 leaves 255 - 128 = 127; at 5099 alpha 1 leaves 254. The small
    // tolerances absorb rounding in the blending.
    EXPECT_NEAR(whiteInk(), 127, 2);
    setTime(5099);
    EXPECT_NEAR(whiteInk(), 254, 1);
    setTime(5100);
    EXPECT_EQ(whiteInk(), 255);
    // Once the fade is over, the screen must leave blending and texturing off, as both would
    // change whatever is drawn next.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

} // namespace
