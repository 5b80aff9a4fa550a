// Starting a game, ending it, and pausing it in the menu without counting the pause.
#include "tests/game/game_test_support.h"

#include "game/game_start.h"
#include "game/movement.h"
#include "platform/virtual_keys.h"
#include "state/app_state.h"
#include "state/key_tables.h"
#include "state/menu_state.h"

#include <cstring>

namespace {

using GameStartTest = GameTest;

// These tests drive a game by hand: they set frameClock, the key table or board cells, call
// startGame, updateGame, stepDown or resumeGame, and read the shared record. The clock must be set
// before the call, because times are taken from it. startTime holds two kinds of value: the clock
// reading at the start during play, but the time already played while the game is in the menu or
// over. Resuming an unfinished game turns it back into a clock reading. The helper here accepts a
// piece whose cells are 0 or 1, so an empty one passes too.
bool whitePiece(const PieceTemplate& shape) {
    for (uint8_t c : shape.cells) {
        if (c > 1) {
            return false;
        }
    }
    return true;
}

TEST_F(GameStartTest, ActionsNineAndTwelveStartTheTwoGameTypes) {
    frameClock = 777;
    startGame(kStartColourAction);
    EXPECT_EQ(record().modeIndex, kColourMode);
    EXPECT_EQ(level().width, 10);
    EXPECT_EQ(level().height, 20);
    // A piece enters with its bottom row just above the well: the well's rows are 0 to 19, so row
    // 20. The preview already carries the same row and can take over unchanged.
    EXPECT_EQ(record().current.row, 20);
    EXPECT_EQ(record().next.row, 20);

    startGame(kStartClassicAction);
    EXPECT_EQ(record().modeIndex, kClassicMode);
    EXPECT_EQ(level().width, 8);
    EXPECT_EQ(level().height, 16);
    EXPECT_EQ(record().current.row, 16);
    EXPECT_EQ(record().next.row, 16);
    EXPECT_TRUE(whitePiece(record().current));
    EXPECT_TRUE(whitePiece(record().next));
    EXPECT_EQ(record().levelIndex, 0);
    EXPECT_EQ(playerCount, 1);
}

TEST_F(GameStartTest, ColourGameDealsColouredPieces) {
    bool coloured = false;
    // Colours are dealt at random and a piece may come out white by chance, so up to 20 games are
    // tried before the test gives up.
    for (int n = 0; n < 20 && !coloured; ++n) {
        startGame(kStartColourAction);
        coloured = !whitePiece(record().current) || !whitePiece(record().next);
    }
    EXPECT_TRUE(coloured);
}

TEST_F(GameStartTest, OtherActionCodesChangeNothing) {
    // A started game sets this to 1, so 0 makes an unwanted start visible.
    playerCount = 0;
    for (int8_t action : {0, 5, 8, 10, 13, 14, -1, 127}) {
        // The cast makes the trace print a number; an int8_t would print as a character.
        SCOPED_TRACE(int(action));
        startGame(action);
        EXPECT_EQ(appState, kAppMenu);
        EXPECT_EQ(gameResumable, 0);
        EXPECT_EQ(playerCount, 0);
        EXPECT_TRUE(record().messages.empty());
    }
}

TEST_F(GameStartTest, NewGameStartsCleanWithTheSevenHelpLines) {
    // Every field a new game must reset is first given a value it could not have by itself, so a
    // forgotten reset fails below.
    startEmpty(kClassicMode, 2000);
    // The finished game left messages of its own behind.
    for (int n = 0; n < 15; ++n) {
        addMessage(0, "old", 3000, Colour3{1, 2, 3});
    }
    record().score = 55;
    record().gameOver = 1;
    record().lastStepTime = 999;
    cell(3, 3) = 1;
    flags(3, 3).sides[kEdgeLeft] = 1;
    std::strcpy(record().playerName, "Ann");
    record().gameOverTime = 4242;
    appState = kAppMenu;

    frameClock = 9000;
    startGame(kStartColourAction);
    EXPECT_EQ(record().score, 0);
    EXPECT_EQ(record().startTime, 9000);
    // Step times count from the start of the game, not from the clock, hence 0 and not 9000.
    EXPECT_EQ(record().lastStepTime, 0);
    EXPECT_EQ(record().gameOver, 0);
    EXPECT_EQ(cell(3, 3), 0);
    EXPECT_EQ(flags(3, 3).sides[kEdgeLeft], 0);
    EXPECT_EQ(appState, kAppGame);
    EXPECT_EQ(gameResumable, 1);
    // The previous game's name and end time stay until this game ends.
    EXPECT_STREQ(record().playerName, "Ann");
    EXPECT_EQ(record().gameOverTime, 4242);

    const std::vector<std::string> help = {
        text1251(toCp1251(u8" ПРОЧИТАЙ ВНИМАТЕЛЬНО!!!")),
        text1251(toCp1251(u8"Управлять игрой ты будешь")),
        text1251(toCp1251(u8"клавишами со стрелками")),
        text1251(toCp1251(u8"-> - вправо")),
        text1251(toCp1251(u8"<- - влево")),
        text1251(toCp1251(u8"V  - движение вниз")),
        text1251(toCp1251(u8"^  - переворот против часовой стрелки")),
    };
    // Comparing the whole list also proves that none of the 15 old messages survived and that the
    // order is right.
    EXPECT_EQ(messageTexts(), help);
    for (const ScoreMessage& m : record().messages) {
        EXPECT_EQ(m.duration, 15000);
        EXPECT_EQ(m.addedAt, 9000);
        EXPECT_EQ(m.colour, (Colour3{255, 170, 255}));
    }
}

TEST_F(GameStartTest, PauseOfTenSecondsCountsForNothing) {
    frameClock = 5000;
    startGame(kStartColourAction);
    placeCurrent(1, 4, 5);
    // Play 29.4 s under gravity, then one step of the down key at 29 399 ms.
    for (int t = 1; t < 29399; t += 1) {
        frameClock = 5000 + t;
        updateGame();
        placeCurrent(1, 4, 5); // keep the piece in the air
    }
    // The key step brings the piece from row 5 to row 4 and restarts the gravity interval, which
    // fixes the moment the rest of the test counts from.
    keyStateTable[kVkDown] = 1;
    frameClock = 5000 + 29399;
    updateGame();
    keyStateTable[kVkDown] = 0;
    ASSERT_EQ(record().lastStepTime, 29399);
    ASSERT_EQ(record().current.row, 4);

    menuDepth = 1;
    // 601 ms after the last step, too early for gravity, so the row checked below can change
    // through nothing but the pause.
    frameClock = 35000; // 30 s of play
    keyStateTable[kVkEscape] = 1;
    updateGame();
    EXPECT_EQ(appState, kAppMenu);
    EXPECT_EQ(menuDepth, 0);
    EXPECT_EQ(keyStateTable[kVkEscape], 0);
    // Leaving stores the time played: 35000 - 5000 = 30000.
    EXPECT_EQ(record().startTime, 30000);
    EXPECT_EQ(record().current.row, 4); // the piece waits where it was

    frameClock = 45000; // 10 s in the menu
    ASSERT_TRUE(resumeGame());
    EXPECT_EQ(appState, kAppGame);
    // Resuming moves the start to 45000 - 30000 = 15000. At 45399 the game time is 30399, exactly
    // 1000 ms after the step at 29399, which is not yet enough; at 45400 it is 1001 ms and the
    // piece falls.
    EXPECT_EQ(frameClock - record().startTime, 30000);
    // 400 ms were left to the next gravity step; they are still left.
    frameClock = 45399;
    updateGame();
    EXPECT_EQ(record().current.row, 4);
    frameClock = 45400;
    updateGame();
    EXPECT_EQ(record().current.row, 3);
}

TEST_F(GameStartTest, MinimisedWindowPausesLikeEscape) {
    startEmpty(kColourMode, 1000);
    frameClock = 4000;
    windowActive = 0;
    updateGame();
    EXPECT_EQ(appState, kAppMenu);
    // The time played, 4000 - 1000, is stored just as it is for the escape key.
    EXPECT_EQ(record().startTime, 3000);
}

TEST_F(GameStartTest, ResumeNeedsAResumableGame) {
    startEmpty(kColourMode, 1000);
    frameClock = 3000;
    leaveForMenu(0);
    gameResumable = 0;
    // A refused resume must change nothing, so the key has to stay pressed and startTime has to
    // keep the 2000 ms played.
    keyStateTable[kVkEscape] = 1;
    EXPECT_FALSE(resumeGame());
    EXPECT_EQ(appState, kAppMenu);
    EXPECT_EQ(record().startTime, 2000);
    EXPECT_EQ(keyStateTable[kVkEscape], 1);
}

// One locking position: template k with its left column and bottom row, and whether locking there
// ends the game.
struct LockCase {
    const char* name;
    int8_t mode;
    int k;
    int column;
    int row;
    bool ends;
};

// The straight piece covers four rows: from row 16 it fills 16 to 19 and fits a well of height 20,
// from row 17 it reaches row 20 and ends the game. The outer columns are tried as well, to catch a
// scan that skips one.
TEST_F(GameStartTest, OnlyACellAboveTheWellEndsTheGame) {
    const LockCase cases[] = {
        {"square in the top two rows", kColourMode, 0, 4, 18, false},
        {"straight in the top four rows", kColourMode, 1, 4, 16, false},
        {"straight one row higher", kColourMode, 1, 4, 17, true},
        {"square entirely above", kColourMode, 0, 4, 20, true},
        {"straight above the first column", kColourMode, 1, 0, 17, true},
        {"straight above the last column", kColourMode, 1, 9, 17, true},
        {"straight in the last column of the well", kColourMode, 1, 9, 16, false},
        {"classic straight above the last column", kClassicMode, 1, 7, 13, true},
        {"classic straight above the first column", kClassicMode, 1, 0, 13, true},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        startEmpty(c.mode, 1000);
        for (int row = 0; row < c.row; ++row) {
            // Alternating values keep the tower from forming a vertical run of its own in the
            // colour mode.
            cell(c.column, row) = static_cast<uint8_t>(1 + row % 2); // a tower to stop on
        }
        placeCurrent(c.k, c.column, c.row, c.mode == kClassicMode ? 1 : 3);
        // Copied before the step, because a lock that does not end the game replaces the preview.
        const PieceSlot next = record().next;
        frameClock = 8000;
        stepDown(0);
        EXPECT_EQ(record().gameOver, c.ends ? 1 : 0);
        if (c.ends) {
            EXPECT_EQ(record().startTime, 7000);
            EXPECT_EQ(record().gameOverTime, 8000);
            EXPECT_STREQ(record().playerName, "");
            // No new piece: the preview stays the preview.
            EXPECT_EQ(std::memcmp(&record().next, &next, sizeof next), 0);
        } else {
            // Play goes on: the old preview has become the falling piece, byte for byte.
            EXPECT_EQ(std::memcmp(&record().current, &next, sizeof next), 0);
        }
    }
}

// The well is 8 by 16, so cell (0,16) ends the game while (1,14) fills the one gap in row 14. That
// row must still be cleared and scored.
TEST_F(GameStartTest, LastPieceStillClearsTheRowsItCompletes) {
    startEmpty(kClassicMode, 1000);
    std::strcpy(record().playerName, "old");
    for (int row = 0; row < 14; ++row) {
        cell(1, row) = 1; // the piece stops on this tower
    }
    fillRow(14, {1, 0, 1, 1, 1, 1, 1, 1});
    placeCurrent(3, 0, 14); // "XX / .X / .X": (1,14), (1,15), (1,16), (0,16)
    frameClock = 61000;
    stepDown(0);
    EXPECT_EQ(record().gameOver, 1);
    EXPECT_EQ(record().score, 1);
    ASSERT_EQ(record().messages.size(), 1u);
    EXPECT_EQ(record().messages[0].text, text1251(toCp1251(u8"+1 (Одна строка)")));
    EXPECT_STREQ(record().playerName, "");
    // The rest of the piece stays whole where it locked.
    EXPECT_EQ(cell(1, 15), 1);
    EXPECT_EQ(cell(1, 16), 1);
    EXPECT_EQ(cell(0, 16), 1);
    EXPECT_EQ(cell(0, 14), 0);
    EXPECT_TRUE(edgeFlagsConsistent(record(), level()));
}

TEST_F(GameStartTest, FinalTimeStaysFixedAfterTheEndAndAMenuVisit) {
    frameClock = 100000;
    startGame(kStartClassicAction);
    clearBoard(0);
    placeCurrent(0, 3, 16);
    // Blocks the square at its entry row, so the first step down locks it above the well.
    cell(3, 15) = 1; // the entering piece is stopped at once
    keyStateTable[kVkDown] = 1;
    keyStateTable[kVkLeft] = 1;
    frameClock = 105000; // the down key and gravity are both due
    updateGame();
    EXPECT_EQ(record().gameOver, 1);
    EXPECT_EQ(record().startTime, 5000);
    EXPECT_EQ(record().gameOverTime, 105000);
    EXPECT_EQ(record().current.column, 3); // nothing moves after the end

    frameClock = 110000;
    updateGame();
    // The time played must not be converted a second time: the clock minus 5000 would give 105000
    // here, and 145000 after the resume at 150000.
    EXPECT_EQ(record().startTime, 5000);
    keyStateTable[kVkEscape] = 1;
    updateGame();
    EXPECT_EQ(appState, kAppMenu);
    frameClock = 150000;
    ASSERT_TRUE(resumeGame());
    EXPECT_EQ(appState, kAppGame);
    EXPECT_EQ(record().startTime, 5000);
    EXPECT_EQ(record().gameOverTime, 105000);
}

} // namespace
