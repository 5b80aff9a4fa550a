// The game screen: both wells' layout, cell colours, edge marks, preview, texts and messages.
#include "render/game_screen.h"

#include "game/game_record.h"
#include "game/game_start.h"
#include "game/score_messages.h"
#include "render/frame.h"
#include "render/primitives.h"
#include "resources/texts.h"
#include "state/app_state.h"
#include "state/colour_marks.h"
#include "state/font.h"
#include "tests/screens/screen_test_support.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace {

// Each pair pins one rounding or carry rule: milliseconds are cut off, not rounded (999 stays at
// 0:00:00 and 59999 at 0:00:59), minutes and seconds keep two digits, and hours grow without
// padding or wrapping. The last case is the largest int32_t: 2147483 whole seconds are 596 hours
// with 1883 seconds left, which gives 31:23.
TEST(PlayTimeText, ShowsHoursMinutesAndSeconds) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0:00:00"},         {999, "0:00:00"},          {7000, "0:00:07"},
        {59999, "0:00:59"},     {60000, "0:01:00"},        {754000, "0:12:34"},
        {3599999, "0:59:59"},   {3600000, "1:00:00"},      {3900000, "1:05:00"},
        {36000000, "10:00:00"}, {2147483647, "596:31:23"},
    };
    for (const auto& [ms, text] : cases) {
        EXPECT_EQ(formatPlayTime(ms), text) << ms << " ms";
    }
}

// A record set up as game start leaves it, on a cleared board with no messages.
class GameScreenTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so this check is
        // what stops the fixture from going on without its setup.
        if (HasFatalFailure()) {
            return;
        }
        record_ = gameRecord;
    }

    // Brings the record to a known state after a real start: only the level choice and what
    // startGame derives from it remain, while cells, messages, piece position, start time and
    // score are replaced. Tests call this several times in one body and go on using record_, so
    // startGame has to refill the same record and not put another in its place.
    void startOn(int8_t action) {
        startGame(action);
        clearBoard(kOnlyPlayer);
        clearMessages(kOnlyPlayer);
        clearTemplateCells(record_->current);
        clearTemplateCells(record_->next);
        record_->current.column = 0;
        record_->current.row = 0;
        record_->startTime = kStartTime;
        record_->score = 0;
    }

    // A colour-type board with a locked two-cell piece, a falling piece and a preview.
    void colourBoardWithPieces() {
        // The pieces are placed so that their squares can be worked out by hand. The falling
        // template's cell (0, 0) lands on board (5, 10), which is grid (6, 11) because the wall
        // takes grid column 0 and row 0, and so it is drawn at 288 + 17 * 6, 10 + 17 * 11.
        startOn(kStartColourAction);
        setLocked(2, 0, 3);
        setLocked(3, 0, 3);
        join(2, 0, 3, 0);
        record_->current.column = 5;
        record_->current.row = 10;
        record_->current.cells[gridIndex(0, 0)] = 4;
        record_->current.cells[gridIndex(1, 0)] = 2;
        record_->next.cells[gridIndex(0, 1)] = 2;
        record_->next.cells[gridIndex(1, 1)] = 4;
    }

    // Takes board coordinates, which are one less than grid coordinates on both axes. It writes
    // the cell value alone; edge flags are set separately through join.
    void setLocked(int column, int row, uint8_t value) {
        record_->board.cells[boardIndex(column, row)] = value;
    }

    // Marks the shared side in both cells, since each cell draws its own half of the joint. The
    // second cell must be the right-hand or the upper neighbour of the first: any pair that is not
    // one column to the right is taken as one above the other, so the order of the arguments
    // matters.
    void join(int c0, int r0, int c1, int r1) {
        EdgeFlags& a = record_->edges[boardIndex(c0, r0)];
        EdgeFlags& b = record_->edges[boardIndex(c1, r1)];
        if (c1 == c0 + 1) {
            a.sides[kEdgeRight] = b.sides[kEdgeLeft] = 1;
        } else {
            a.sides[kEdgeAbove] = b.sides[kEdgeBelow] = 1;
        }
    }

    // Drawing is not a pure read of the record: it also drops messages that have run out, so two
    // calls in a row at a late time can give different results.
    Capture drawScreen() {
        return captureDrawing([this] { drawGameScreen(*record_); });
    }

    // The well's squares: lower-left corner to centre colour.
    static std::map<Spot, Colour3> squaresOf(const Capture& capture, int side) {
        std::map<Spot, Colour3> out;
        for (const CapturedSquare& s : capture.squares) {
            if (s.side == side) {
                out[{s.x, s.y}] = s.centre;
            }
        }
        return out;
    }

    // Points at the game's own record, which the fixture does not own; it is null until SetUp has
    // passed its check.
    GameRecord* record_ = nullptr;
};

// One level's expected layout in drawing units, with the origin at the lower-left corner of the
// wall and top at the upper end of the side walls.
struct WellCase {
    int8_t action;
    int cellSize;
    int originX;
    int originY;
    int top;
};

// The expected numbers follow from the level size. The colour well is 12 cells wide with its
// walls, 204 units from 288, and the classic one 10 cells, 200 units from 290, so both are centred
// on x = 390. The wall top is the origin plus the well's height and its floor: 10 + 17 * 21 = 367
// and 10 + 20 * 17 = 350.
TEST_F(GameScreenTest, BothWellsAreLaidOutFromTheirLevel) {
    const WellCase cases[] = {{kStartClassicAction, 20, 290, 10, 350},
                              {kStartColourAction, 17, 288, 10, 367}};
    for (const WellCase& c : cases) {
        SCOPED_TRACE(int{c.action});
        startOn(c.action);
        // Impossible values go in first, so the checks on these two fields pass only if placeWell
        // writes them itself and not because of what startGame left behind.
        record_->cellSize = 0;
        record_->wellOriginX = -1;
        placeWell(*record_);
        EXPECT_EQ(record_->cellSize, c.cellSize);
        EXPECT_EQ(record_->cellSizeByRows, c.cellSize);
        EXPECT_EQ(record_->wellOriginX, c.originX);
        EXPECT_EQ(record_->wellOriginY, c.originY);
        EXPECT_EQ(wallTop(*record_), c.top);
    }
}

// The cases overlap on purpose to fix the order in which a colour is chosen. Grid (1, 1) holds
// both a locked 2 and a falling 4 and must show the locked one, and a locked cell above the well
// must win over the background there. The pair (10, 20) and (10, 21) pins the row where the well
// ends.
TEST_F(GameScreenTest, CellColoursFollowWallLockedFallingAboveEmpty) {
    startOn(kStartColourAction); // 10 x 20: walls at j 0 and 11 up to i 20
    setLocked(0, 0, 2);          // grid (1, 1)
    setLocked(4, 22, 3);         // above the well, grid (5, 23)
    record_->current.column = 0;
    record_->current.row = 0;
    record_->current.cells[gridIndex(0, 0)] = 4; // under the locked cell
    record_->current.cells[gridIndex(1, 0)] = 4; // grid (2, 1)
    record_->current.cells[gridIndex(0, 5)] = 3; // grid (1, 6)
    const struct {
        int j;
        int i;
        Colour3 colour;
    } cases[] = {
        {0, 0, kWallColour},        {0, 20, kWallColour},      {11, 20, kWallColour},
        {5, 0, kWallColour},        {0, 21, kAboveWellColour}, {11, 26, kAboveWellColour},
        {1, 1, cellPalette[2]},     {2, 1, cellPalette[4]},    {1, 6, cellPalette[3]},
        {5, 23, cellPalette[3]},    {3, 1, kEmptyCellColour},  {10, 20, kEmptyCellColour},
        {10, 21, kAboveWellColour},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gridCellColour(*record_, c.j, c.i), c.colour) << "(" << c.j << ", " << c.i << ")";
    }
    // The falling piece shows over the space above the well but not over a wall.
    record_->current.column = -1;
    // With column -1 and row 19, template cell (0, 0), still 4 from above, falls on grid (0, 20),
    // the top wall square. Cell (0, 1) falls on grid (0, 21), just over the wall, where the piece
    // may show.
    record_->current.row = 19;
    record_->current.cells[gridIndex(0, 1)] = 2;
    EXPECT_EQ(gridCellColour(*record_, 0, 20), kWallColour);
    EXPECT_EQ(gridCellColour(*record_, 0, 21), cellPalette[2]);
}

// The count covers 12 columns by 27 rows of well plus the 6 x 6 preview, so a missing, additional
// or misplaced square changes it.
TEST_F(GameScreenTest, ColourWellSquaresStandOnTheirGrid) {
    colourBoardWithPieces();
    const Capture capture = drawScreen();
    const std::map<Spot, Colour3> squares = squaresOf(capture, 16);
    EXPECT_EQ(squares.size(), 12u * 27u + 36u);
    for (int j = 0; j <= 11; ++j) {
        for (int i = 0; i <= 26; ++i) {
            const auto at = squares.find({288 + 17 * j, 10 + 17 * i});
            // Stops the test before a missing square's end iterator is read in the next check.
            ASSERT_NE(at, squares.end()) << j << ", " << i;
            EXPECT_EQ(at->second, gridCellColour(*record_, j, i)) << j << ", " << i;
        }
    }
    // The loop compares the drawing with gridCellColour, so an error in that function would pass
    // unnoticed there. These three squares are checked against fixed palette entries instead: the
    // locked cell and both cells of the falling piece.
    EXPECT_EQ(squares.at({288 + 17 * 3, 10 + 17}), cellPalette[3]);
    EXPECT_EQ(squares.at({288 + 17 * 6, 10 + 17 * 11}), cellPalette[4]);
    EXPECT_EQ(squares.at({288 + 17 * 7, 10 + 17 * 11}), cellPalette[2]);
}

// Board (7, 15) is the upper right corner of the 8 x 16 classic well, so its square at grid (8,
// 16) shows that the full extent is mapped. The preview fills two opposite corners of its
// template, which would reveal a shifted or mirrored picture.
TEST_F(GameScreenTest, ClassicWellAndPreviewStandOnTheirGrid) {
    startOn(kStartClassicAction);
    setLocked(7, 15, 1);
    record_->next.cells[gridIndex(0, 0)] = 1;
    record_->next.cells[gridIndex(5, 5)] = 1;
    const Capture capture = drawScreen();
    const std::map<Spot, Colour3> squares = squaresOf(capture, 18);
    EXPECT_EQ(squares.size(), 10u * 23u + 36u);
    for (int j = 0; j <= 9; ++j) {
        for (int i = 0; i <= 22; ++i) {
            EXPECT_EQ(squares.count({290 + 20 * j, 10 + 20 * i}), 1u) << j << ", " << i;
        }
    }
    EXPECT_EQ(squares.at({290 + 20 * 8, 10 + 20 * 16}), cellPalette[1]);
    for (int j = 0; j < 6; ++j) {
        for (int i = 0; i < 6; ++i) {
            // The preview starts at the left screen edge and stands on the height of the wall top,
            // 350, with the same pitch as the well. Its unfilled cells take the colour of the
            // space above the well, not that of an empty well cell.
            const auto at = squares.find({20 * j, 350 + 20 * i});
            ASSERT_NE(at, squares.end()) << "preview " << j << ", " << i;
            const bool filled = (j == 0 && i == 0) || (j == 5 && i == 5);
            EXPECT_EQ(at->second, filled ? cellPalette[1] : kAboveWellColour);
        }
    }
}

// Each joined side gives one stroke of five units that starts near the shared edge and runs
// towards the cell's middle. In the colour well, column 2 starts at x = 339, so its right mark
// goes from 353 to 348 at y = 35, and the left mark of column 3 goes from 358 to 363.
TEST_F(GameScreenTest, JoinedEdgesShowRedMarksFacingEachOther) {
    const struct {
        int8_t action;
        int size;
        int originX;
    } wells[] = {{kStartColourAction, 17, 288}, {kStartClassicAction, 20, 290}};
    for (const auto& w : wells) {
        SCOPED_TRACE(w.size);
        startOn(w.action);
        setLocked(2, 0, 1);
        setLocked(3, 0, 1);
        setLocked(3, 1, 1);
        join(2, 0, 3, 0);
        join(3, 0, 3, 1);
        const std::vector<CapturedLine> marks = drawScreen().linesIn(kEdgeMarkColour);
        // Half the cell size rounded down to a whole unit: 8 for 17 and 10 for 20.
        const int h = (w.size - w.size % 2) / 2;
        const int x2 = w.originX + w.size * 3; // board column 2
        const int x3 = x2 + w.size;
        const int y0 = 10 + w.size; // board row 0
        const int y1 = y0 + w.size;
        // Comparing whole sets also fails on any additional mark, for example on a side that was
        // not joined. End points are kept in drawing order, so a stroke drawn in the opposite
        // direction counts as different.
        std::set<std::pair<Spot, Spot>> drawn;
        for (const CapturedLine& l : marks) {
            drawn.insert({{l.x0, l.y0}, {l.x1, l.y1}});
        }
        const std::set<std::pair<Spot, Spot>> expected = {
            {{x2 + w.size - 3, y0 + h}, {x2 + w.size - 8, y0 + h}}, // right of (2, 0)
            {{x3 + 2, y0 + h}, {x3 + 7, y0 + h}},                   // left of (3, 0)
            {{x3 + h, y0 + w.size - 2}, {x3 + h, y0 + w.size - 7}}, // up of (3, 0)
            {{x3 + h, y1 + 2}, {x3 + h, y1 + 7}},                   // down of (3, 1)
        };
        EXPECT_EQ(drawn, expected);
    }
    // Line width is global GL state, so the thick marks must not leave it changed for whatever is
    // drawn next.
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1.0f);
}

// The four lines hang 15, 30, 45 and 60 units below the wall top, so they move with the level.
// Values are right-aligned by starting them at 140 less their width.
TEST_F(GameScreenTest, ScoreAndTimeHangFromTheTopOfTheWalls) {
    const struct {
        int8_t action;
        int top;
    } wells[] = {{kStartColourAction, 367}, {kStartClassicAction, 350}};
    for (const auto& w : wells) {
        SCOPED_TRACE(w.top);
        startOn(w.action);
        record_->score = 1234;
        setTime(kStartTime + 754000);
        const std::set<Spot> ink = drawScreen().pointsIn(kGameTextColour);
        const int scoreWidth = textWidth("1234");
        const int timeWidth = textWidth("0:12:34");
        EXPECT_TRUE(containsAll(ink, expectedTextPoints(1, w.top - 15, texts::kScoreLabel)));
        EXPECT_TRUE(containsAll(ink, expectedTextPoints(140 - scoreWidth, w.top - 30, "1234")));
        EXPECT_TRUE(containsAll(ink, expectedTextPoints(1, w.top - 45, texts::kTimeLabel)));
        EXPECT_TRUE(containsAll(ink, expectedTextPoints(140 - timeWidth, w.top - 60, "0:12:34")));
        // The extent is taken over all ink in the text colour, so it also shows that no label
        // reaches further right than the values.
        EXPECT_EQ(extentOf(ink).right, 138) << "values end at 140 less the glyph spacing";
    }
}

// Gives the right alignment in plain numbers: a width of 7 puts the digit at 140 - 7 = 133, and
// 367 - 30 = 337 is its height in the colour well.
TEST_F(GameScreenTest, ScoreZeroStartsAt133) {
    startOn(kStartColourAction);
    const std::set<Spot> ink = drawScreen().pointsIn(kGameTextColour);
    ASSERT_EQ(textWidth("0"), 7);
    EXPECT_TRUE(containsAll(ink, expectedTextPoints(133, 337, "0")));
}

// startTime has two meanings. During play it is the clock reading at the start and is subtracted
// from the current time; once gameOver is set it holds the final playing time itself, so 3600000
// shows as 1:00:00 however far the clock has moved on.
TEST_F(GameScreenTest, ElapsedTimeRunsDuringPlayAndFreezesAtTheEnd) {
    startOn(kStartColourAction);
    setTime(kStartTime + 3599999);
    EXPECT_TRUE(containsAll(drawScreen().pointsIn(kGameTextColour),
                            expectedTextPoints(140 - textWidth("0:59:59"), 307, "0:59:59")));
    record_->gameOver = 1;
    record_->startTime = 3600000;
    setTime(kStartTime + 9000000);
    EXPECT_TRUE(containsAll(drawScreen().pointsIn(kGameTextColour),
                            expectedTextPoints(140 - textWidth("1:00:00"), 307, "1:00:00")));
}

// The message lasts 3000 ms. It starts at half brightness, is full at 2500, and fades to black
// over the last 500, so 2750 gives half of each channel again: 200, 100, 50 becomes 100, 50, 25.
TEST_F(GameScreenTest, MessagesBrightenFadeAndLeaveAfterDrawing) {
    startOn(kStartColourAction);
    const Colour3 full{200, 100, 50};
    addMessage(kOnlyPlayer, "Ab", 3000, full);
    const struct {
        int32_t age;
        Colour3 colour;
    } phases[] = {{0, {100, 50, 25}}, {2500, full}, {2750, {100, 50, 25}}, {3000, {0, 0, 0}}};
    for (const auto& p : phases) {
        SCOPED_TRACE(p.age);
        // Checked before each drawing, because the previous one may have removed the message.
        // Being exactly 3000 old is not enough for removal.
        ASSERT_EQ(record_->messages.size(), 1u);
        setTime(kStartTime + p.age);
        const std::set<Spot> ink = drawScreen().pointsIn(p.colour);
        EXPECT_TRUE(containsAll(ink, expectedTextPoints(1, 277, "Ab")));
    }
    setTime(kStartTime + 3001);
    // The capture records the points as they are drawn, so black text can be found here although
    // it could not be told from a black background in the pixels.
    EXPECT_TRUE(containsAll(drawScreen().pointsIn({0, 0, 0}), expectedTextPoints(1, 277, "Ab")));
    EXPECT_TRUE(record_->messages.empty()) << "removed right after its black frame";
}

TEST_F(GameScreenTest, MessageColumnStopsAtTheBottomEdge) {
    const struct {
        int8_t action;
        int firstY;
        int visible;
    } wells[] = {{kStartColourAction, 277, 18}, {kStartClassicAction, 260, 17}};
    for (const auto& w : wells) {
        SCOPED_TRACE(w.visible);
        // The first pass leaves the clock 2500 ms ahead. Without this reset the second pass would
        // add its messages at that time, and they would be drawn at age 0 in half brightness, not
        // in the colours looked for.
        setTime(kStartTime);
        startOn(w.action);
        const Colour3 colours[] = {{255, 0, 0}, {0, 255, 0}};
        for (int k = 0; k < 25; ++k) {
            addMessage(kOnlyPlayer, "W", 3000, colours[k % 2]);
        }
        setTime(kStartTime + 2500); // every message at full colour
        const Capture capture = drawScreen();
        for (int k = 0; k < 25; ++k) {
            const std::set<Spot> line = expectedTextPoints(1, w.firstY - 16 * k, "W");
            const std::set<Spot> ink = capture.pointsIn(colours[k % 2]);
            // Checks both directions: lines that fit must be complete, and lines past the limit
            // must not be found.
            EXPECT_EQ(containsAll(ink, line), k < w.visible) << "line " << k;
        }
        for (const CapturedPoint& p : capture.points) {
            EXPECT_GT(p.y, 0);
        }
        // At age 2500 no message has run out, so being left out of the drawing must not be
        // mistaken for having expired.
        EXPECT_EQ(record_->messages.size(), 25u) << "undrawn messages stay in the log";
    }
}

// Texturing and a point size of 4 are set beforehand so that the frame has something to undo;
// starting from the GL defaults, these checks would prove little. The last one shows that the
// frame placed the well too.
TEST_F(GameScreenTest, GameFrameTurnsTexturingOffAndRestoresSizes) {
    colourBoardWithPieces();
    appState = kAppGame;
    glEnable(GL_TEXTURE_2D);
    glPointSize(4.0f);
    drawCurrentScreen();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLfloat size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 1.0f);
    glGetFloatv(GL_LINE_WIDTH, &size);
    EXPECT_EQ(size, 1.0f);
    EXPECT_EQ(record_->cellSize, 17);
}

// Reads the finished frame and not the captured calls, so projection and actual painting are
// covered as well. The bounds are loose because only the dominant channel matters here.
TEST_F(GameScreenTest, FrameOfTheGameShowsTheBoardInThePixels) {
    colourBoardWithPieces();
    appState = kAppGame;
    drawCurrentScreen();
    // Centre of the locked blue cell at board (2, 0) and of a wall square.
    const auto blue = context_->pixel(288 + 17 * 3 + 8, 10 + 17 + 8);
    EXPECT_LT(blue[0], 30);
    EXPECT_LT(blue[1], 30);
    EXPECT_GT(blue[2], 200);
    const auto wall = context_->pixel(288 + 8, 10 + 8);
    EXPECT_GT(wall[0], 170);
    EXPECT_LT(wall[1], 30);
}

// Needs exact zeros in all three channels; a very dark shade does not count as black.
bool isBlack(const std::array<uint8_t, 3>& p) {
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

// The black pixels of the colour well's cell at board (column, row), counted from the first
// pixel of its square as the picture shows it (the frame's 641 units over 640 pixels put a
// square a pixel left of its drawing position, or a pixel narrower, in places).
std::set<Spot> blackPixelsOfCell(const GlTestContext& context, int column, int row) {
    constexpr int kSize = 17;
    const int middleX = 288 + kSize * (column + 1) + kSize / 2;
    const int middleY = 10 + kSize * (row + 1) + kSize / 2;
    int left = middleX;
    int right = middleX;
    int bottom = middleY;
    int top = middleY;
    // Along the lines through the middle, where no pip lies (the strokes there are red).
    const int clearY = middleY;
    const int clearX = middleX;
    // Tests the next pixel before moving, so the bounds end on the last pixel of the square and
    // the gap itself is never counted as a mark.
    while (!isBlack(context.pixel(left - 1, clearY))) {
        --left;
    }
    while (!isBlack(context.pixel(right + 1, clearY))) {
        ++right;
    }
    while (!isBlack(context.pixel(clearX, bottom - 1))) {
        --bottom;
    }
    while (!isBlack(context.pixel(clearX, top + 1))) {
        ++top;
    }
    std::set<Spot> black;
    for (int dx = 0; dx <= right - left; ++dx) {
        for (int dy = 0; dy <= top - bottom; ++dy) {
            if (isBlack(context.pixel(left + dx, bottom + dy))) {
                black.insert({dx, dy});
            }
        }
    }
    return black;
}

// A 3 x 3 pip with its lower-left pixel at (x, y).
std::set<Spot> pipAt(int x, int y) {
    std::set<Spot> pip;
    for (int dx = 0; dx < 3; ++dx) {
        for (int dy = 0; dy < 3; ++dy) {
            pip.insert({x + dx, y + dy});
        }
    }
    return pip;
}

// Overlapping parts merge without duplicates, and an empty list gives an empty set.
std::set<Spot> unite(std::initializer_list<std::set<Spot>> parts) {
    std::set<Spot> all;
    for (const auto& part : parts) {
        all.insert(part.begin(), part.end());
    }
    return all;
}

// With the marks on, each colour's cell of the 17-pixel colour well shows its own black pips in
// its corners, clear of the edge marks through its middle (pixels 3 to 5 and 11 to 13 of the
// cell's 16); a white cell and every cell with the marks off show none. Joined sides keep their
// red strokes.
TEST_F(GameScreenTest, ColourMarksPutEachColoursPipsInItsCellsCorners) {
    const std::set<Spot> upperLeft = pipAt(3, 11);
    const std::set<Spot> lowerLeft = pipAt(3, 3);
    const std::set<Spot> upperRight = pipAt(11, 11);
    const std::set<Spot> lowerRight = pipAt(11, 3);
    const struct {
        uint8_t value;
        std::set<Spot> pips;
    } cells[] = {
        {1, {}},                                                    // white
        {2, upperLeft},                                             // green
        {3, unite({lowerLeft, upperRight})},                        // blue
        {4, unite({upperLeft, lowerLeft, upperRight, lowerRight})}, // red
    };
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "marks on" : "marks off");
        startOn(kStartColourAction);
        for (int column = 0; column < 4; ++column) {
            setLocked(column, 0, cells[column].value);
            // The second row exists only to give each lower cell a joined upper side, so that pips
            // and stroke appear in the same square.
            setLocked(column, 1, cells[column].value);
            join(column, 0, column, 1);
        }
        colourMarksShown = shown;
        appState = kAppGame;
        drawCurrentScreen();
        // The switch is global, so it goes back to off right after the frame, before any check,
        // and later tests do not inherit it.
        colourMarksShown = false;
        for (int column = 0; column < 4; ++column) {
            SCOPED_TRACE(int{cells[column].value});
            EXPECT_EQ(blackPixelsOfCell(*context_, column, 0),
                      shown ? cells[column].pips : std::set<Spot>{});
            // The stroke towards the cell above stays red over the lower cell's middle.
            const auto stroke = context_->pixel(288 + 17 * (column + 1) + 8, 10 + 17 + 12);
            EXPECT_EQ(stroke[0], 255);
            EXPECT_EQ(stroke[1], 0);
        }
    }
}

// The well as it would look with every cell's marks drawn right after its own square.
void drawWellCellByCell(const GameRecord& record) {
    const LevelRecord& level = currentLevel(record);
    const int size = record.cellSize;
    const int h = (size - size % 2) / 2;
    for (int j = 0; j <= level.width + 1; ++j) {
        for (int i = 0; i <= level.height + kRowsAboveWell; ++i) {
            const int x = record.wellOriginX + size * j;
            const int y = record.wellOriginY + size * i;
            drawBevelSquare(x, y, record.cellSize, gridCellColour(record, j, i));
            // The left wall and the floor have no board cell, and their index would use -1. The
            // right wall is not skipped: grid column width + 1 reads the flags of board column
            // width, one past the playing area.
            if (j < 1 || i < 1) {
                continue;
            }
            const EdgeFlags& flags = record.edges[boardIndex(j - 1, i - 1)];
            glColor3ub(kEdgeMarkColour.red, kEdgeMarkColour.green, kEdgeMarkColour.blue);
            glLineWidth(3.0f);
            glBegin(GL_LINES);
            // The rows are picked by side index, so their order must match the edge constants:
            // left, right, above, below.
            const int strokes[4][4] = {{x + 2, y + h, x + 7, y + h},
                                       {x + size - 3, y + h, x + size - 8, y + h},
                                       {x + h, y + size - 2, x + h, y + size - 7},
                                       {x + h, y + 2, x + h, y + 7}};
            for (int side = 0; side < kEdgeSides; ++side) {
                if (flags.sides[side] != 0) {
                    glVertex2i(strokes[side][0], strokes[side][1]);
                    glVertex2i(strokes[side][2], strokes[side][3]);
                }
            }
            glEnd();
            // Set back for each cell, since the next square is drawn before the width is set
            // again.
            glLineWidth(1.0f);
        }
    }
}

// Strokes are three units thick and every side has one, so the order of squares and marks could
// show where they meet. Equal pixels prove that the order used by the screen makes no visible
// difference from the cell-by-cell one.
TEST_F(GameScreenTest, MarksOfAFullyJoinedWellPaintAsIfDrawnCellByCell) {
    for (const int8_t action : {kStartColourAction, kStartClassicAction}) {
        SCOPED_TRACE(int{action});
        startOn(action);
        const LevelRecord& level = currentLevel(*record_);
        // Runs one column past the well so that the flags read for the right wall are set too,
        // while locked values stay inside the well.
        for (int column = 0; column <= level.width; ++column) {
            for (int row = 0; row < level.height + kRowsAboveWell; ++row) {
                if (column < level.width && row < level.height) {
                    // Cycles through the values 1 to 4 so that neighbours differ: one row up adds
                    // 1 and one column right adds 7, which is 3 modulo 4. Column 3, row 2 gives 1
                    // + 23 % 4 = 4.
                    setLocked(column, row, static_cast<uint8_t>(1 + (column * 7 + row) % 4));
                }
                for (uint8_t& side : record_->edges[boardIndex(column, row)].sides) {
                    side = 1;
                }
            }
        }
        context_->clear();
        // Must come before the reference drawing, which uses the layout that this call leaves in
        // the record. Each picture starts from a cleared frame, so nothing of the first can hide a
        // gap in the second.
        drawGameScreen(*record_);
        const std::vector<uint8_t> drawn = context_->frame();
        context_->clear();
        drawWellCellByCell(*record_);
        const std::vector<uint8_t> cellByCell = context_->frame();
        const int size = record_->cellSize;
        const int left = record_->wellOriginX;
        // Only the well's rectangle is compared, walls included, because the reference draws no
        // preview and no texts. For the colour well it spans x from 288 to 492 and y from 10 to
        // 469.
        const int right = left + size * (level.width + 2);
        const int bottom = record_->wellOriginY;
        const int top = std::min(480, bottom + size * (level.height + 1 + kRowsAboveWell));
        int differing = 0;
        for (int y = bottom; y < top; ++y) {
            for (int x = left; x < right; ++x) {
                // The frame holds three bytes per pixel in rows of 640, so pixel (290, 10) starts
                // at byte (10 * 640 + 290) * 3 = 20070. Differences are counted and checked once,
                // which keeps a failure to a single message.
                const size_t at = (static_cast<size_t>(y) * 640 + x) * 3;
                differing += std::equal(&drawn[at], &drawn[at + 3], &cellByCell[at]) ? 0 : 1;
            }
        }
        EXPECT_EQ(differing, 0);
        GLfloat width = 0;
        glGetFloatv(GL_LINE_WIDTH, &width);
        EXPECT_EQ(width, 1.0f);
    }
}

} // namespace
