// Moving, turning, stepping and locking the falling piece, and the update step's timing.
#include "tests/game/game_test_support.h"

#include "game/movement.h"
#include "platform/virtual_keys.h"
#include "state/app_state.h"
#include "state/key_tables.h"

#include <cstring>

namespace {

using Cells = std::vector<std::pair<int, int>>;

class MovementTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        startEmpty(kColourMode);
    }

    // Unjoined cells of the given colours up a column from the floor.
    void fillTower(int column, const std::vector<uint8_t>& colours) {
        for (size_t row = 0; row < colours.size(); ++row) {
            cell(column, static_cast<int>(row)) = colours[row];
        }
    }

    bool sameSlot(const PieceSlot& a, const PieceSlot& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
};

constexpr int kStraight = 1;

TEST_F(MovementTest, StraightPieceTurnsThroughFourStatesAboutItsPivot) {
    placeCurrent(kStraight, 4, 5);
    const Cells states[] = {
        {{4, 5}, {4, 6}, {4, 7}, {4, 8}}, // upright, pivot third from the bottom
        {{3, 7}, {4, 7}, {5, 7}, {6, 7}}, // lying, pivot second from the left
        {{4, 6}, {4, 7}, {4, 8}, {4, 9}}, // upright, pivot second from the bottom
        {{2, 7}, {3, 7}, {4, 7}, {5, 7}}, // lying, pivot third from the left
        {{4, 5}, {4, 6}, {4, 7}, {4, 8}}, // upright again
    };
    for (int turn = 0; turn < 5; ++turn) {
        SCOPED_TRACE(turn);
        EXPECT_EQ(currentCells(), states[turn]);
        const PieceSlot& piece = record().current;
        EXPECT_EQ(piece.column + piece.pivotColumn, 4);
        EXPECT_EQ(piece.row + piece.pivotRow, 7);
        EXPECT_EQ(piece.rows, 4);
        EXPECT_EQ(piece.columns, 1);
        rotatePiece(0);
    }
}

TEST_F(MovementTest, UprightStraightOnTheFloorLiesDownInRowTwo) {
    placeCurrent(kStraight, 4, 0);
    rotatePiece(0);
    EXPECT_EQ(currentCells(), (Cells{{3, 2}, {4, 2}, {5, 2}, {6, 2}}));
}

TEST_F(MovementTest, LyingStraightOnTheFloorRefusesToTurn) {
    placeCurrent(kStraight, 4, 0);
    rotatePiece(0);
    stepDown(0);
    stepDown(0);
    ASSERT_EQ(currentCells(), (Cells{{3, 0}, {4, 0}, {5, 0}, {6, 0}}));
    const PieceSlot before = record().current;
    keyStateTable[kVkUp] = 1;
    frameClock += 1; // no gravity step in this update
    updateGame();
    EXPECT_TRUE(sameSlot(record().current, before));
    EXPECT_EQ(keyStateTable[kVkUp], 0);
}

TEST_F(MovementTest, TurnOntoAFilledCellLeavesThePieceAndConsumesTheKey) {
    placeCurrent(kStraight, 4, 5);
    cell(6, 7) = 2; // where the lying piece would reach
    const PieceSlot before = record().current;
    keyStateTable[kVkUp] = 1;
    frameClock += 1;
    updateGame();
    EXPECT_TRUE(sameSlot(record().current, before));
    EXPECT_EQ(keyStateTable[kVkUp], 0);
}

struct WallTurnCase {
    int column;
    bool turns;
};

TEST_F(MovementTest, TurnThatWouldCrossAWallIsRefused) {
    // Upright straight: the lying result spans column - 1 .. column + 2.
    const WallTurnCase cases[] = {{0, false}, {1, true}, {7, true}, {8, false}, {9, false}};
    for (const WallTurnCase& c : cases) {
        SCOPED_TRACE(c.column);
        placeCurrent(kStraight, c.column, 5);
        const PieceSlot before = record().current;
        rotatePiece(0);
        EXPECT_EQ(!sameSlot(record().current, before), c.turns);
    }
}

TEST_F(MovementTest, ShapesWithoutPivotTurnAboutTheirLowerLeftCorner) {
    placeCurrent(5, 3, 5); // "XX. / .XX"
    ASSERT_EQ(currentCells(), (Cells{{3, 6}, {4, 5}, {4, 6}, {5, 5}}));
    rotatePiece(0);
    EXPECT_EQ(record().current.column, 3);
    EXPECT_EQ(record().current.row, 5);
    EXPECT_EQ(currentCells(), (Cells{{3, 5}, {3, 6}, {4, 6}, {4, 7}}));
    EXPECT_EQ(record().current.pivotColumn, NO_PIVOT);

    placeCurrent(0, 3, 5);
    const Cells square = currentCells();
    for (int turn = 0; turn < 4; ++turn) {
        rotatePiece(0);
        EXPECT_EQ(currentCells(), square);
    }
}

TEST_F(MovementTest, RotateGridAndNormalizeKeepTheShapeInTheCorner) {
    rotateScratch = pieceTemplates[3]; // "XX / .X / .X"
    rotateGrid();
    EXPECT_EQ(newPivotColumn, NO_PIVOT);
    normalizeGrid();
    // A quarter turn counterclockwise: "XXX / X..".
    const int filled[][2] = {{0, 0}, {0, 1}, {1, 1}, {2, 1}};
    int count = 0;
    for (uint8_t c : rotateScratch.cells) {
        count += c != 0;
    }
    EXPECT_EQ(count, 4);
    for (const auto& f : filled) {
        EXPECT_NE(rotateScratch.cells[gridIndex(f[0], f[1])], 0) << f[0] << "," << f[1];
    }
}

TEST_F(MovementTest, StepFromRowOneReachesTheFloorWithoutLocking) {
    placeCurrent(0, 4, 1);
    stepDown(0);
    EXPECT_EQ(record().current.row, 0);
    EXPECT_EQ(cell(4, 0), 0);
    stepDown(0);
    EXPECT_EQ(cell(4, 0), 1);
    EXPECT_EQ(cell(5, 1), 1);
    EXPECT_EQ(record().current.row, level().height); // the next piece took over
}

TEST_F(MovementTest, PieceOnAFilledCellLocksInTheBlockedStep) {
    fillTower(5, {4, 1, 4, 1});
    placeCurrent(0, 4, 4, 2);
    const PieceSlot preview = record().next;
    stepDown(0);
    EXPECT_EQ(cell(4, 4), 2);
    EXPECT_EQ(cell(5, 5), 2);
    EXPECT_TRUE(sameSlot(record().current, preview));
    EXPECT_EQ(record().gameOver, 0);
}

TEST_F(MovementTest, LockJoinsThePieceInsideAndLeavesItOpenOutside) {
    cell(2, 0) = 4;        // a neighbour below, unjoined
    cell(4, 0) = 3;        // a neighbour to the right
    placeCurrent(2, 2, 0); // ".X / XX / .X": cells (3,0), (2,1), (3,1), (3,2)
    stepDown(0);
    struct Expected {
        int column, row;
        uint8_t left, right, above, below;
    };
    const Expected expected[] = {
        {2, 1, 0, 1, 0, 0}, {3, 0, 0, 0, 1, 0}, {3, 1, 1, 0, 1, 1},
        {3, 2, 0, 0, 0, 1}, {2, 0, 0, 0, 0, 0}, {4, 0, 0, 0, 0, 0},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(testing::Message() << e.column << "," << e.row);
        EXPECT_NE(cell(e.column, e.row), 0);
        const uint8_t* s = flags(e.column, e.row).sides;
        EXPECT_EQ(s[kEdgeLeft], e.left);
        EXPECT_EQ(s[kEdgeRight], e.right);
        EXPECT_EQ(s[kEdgeAbove], e.above);
        EXPECT_EQ(s[kEdgeBelow], e.below);
    }
    EXPECT_TRUE(edgeFlagsConsistent(record(), level()));
}

struct SideMoveCase {
    const char* name;
    int k;
    int column;
    int blockColumn; // -1: none
    int expectedAfterLeft;
    int expectedAfterRight;
};

TEST_F(MovementTest, SideMovesStopAtWallsAndFilledCells) {
    const SideMoveCase cases[] = {
        {"left wall", 0, 0, -1, 0, 1},
        {"right wall", 0, 8, -1, 7, 8},
        {"right wall, wide piece", 5, 7, -1, 6, 7},
        {"cell to the left", 0, 4, 3, 4, 5},
        {"cell to the right", 0, 4, 6, 3, 4},
        {"open", kStraight, 9, -1, 8, 9},
    };
    for (const SideMoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearBoard(0);
        if (c.blockColumn >= 0) {
            cell(c.blockColumn, 6) = 1;
        }
        placeCurrent(c.k, c.column, 5);
        moveLeft(0);
        EXPECT_EQ(record().current.column, c.expectedAfterLeft);
        placeCurrent(c.k, c.column, 5);
        moveRight(0);
        EXPECT_EQ(record().current.column, c.expectedAfterRight);
    }
}

TEST_F(MovementTest, ClassicPieceNeverReachesColumnEight) {
    startEmpty(kClassicMode);
    placeCurrent(kStraight, 6, 5);
    for (int n = 0; n < 5; ++n) {
        moveRight(0);
    }
    EXPECT_EQ(record().current.column, 7);
    for (int n = 0; n < 30; ++n) {
        stepDown(0);
    }
    for (int row = 0; row < kBoardStride; ++row) {
        EXPECT_EQ(cell(8, row), 0);
    }
    EXPECT_EQ(cell(7, 0), 1);
}

// Runs updateGame at each clock value (ms after the game start) and returns the values at
// which the piece went down.
std::vector<int> stepTimes(GameRecord& record, int32_t start, const std::vector<int>& times) {
    std::vector<int> stepped;
    for (int t : times) {
        const int before = record.current.row;
        frameClock = start + t;
        updateGame();
        if (record.current.row != before) {
            stepped.push_back(t);
        }
    }
    return stepped;
}

TEST_F(MovementTest, HeldDownKeyStepsStrictlyMoreThan25MsApart) {
    placeCurrent(0, 4, 15);
    keyStateTable[kVkDown] = 1;
    std::vector<int> times;
    for (int t = 0; t <= 200; t += 1) {
        times.push_back(t);
    }
    EXPECT_EQ(stepTimes(record(), 1000, times), (std::vector<int>{26, 52, 78, 104, 130, 156, 182}));
    EXPECT_EQ(keyStateTable[kVkDown], 1); // held, not consumed
}

TEST_F(MovementTest, GravityStepsStrictlyAfterASecond) {
    placeCurrent(0, 4, 15);
    EXPECT_EQ(stepTimes(record(), 1000, {999, 1000, 1001, 2000, 2001, 2002}),
              (std::vector<int>{1001, 2002}));
    EXPECT_EQ(record().lastStepTime, 2002);
}

TEST_F(MovementTest, DownKeyStepRestartsTheGravityInterval) {
    placeCurrent(0, 4, 15);
    keyStateTable[kVkDown] = 1;
    EXPECT_EQ(stepTimes(record(), 1000, {990}), (std::vector<int>{990}));
    keyStateTable[kVkDown] = 0;
    EXPECT_EQ(stepTimes(record(), 1000, {1500, 1990, 1991}), (std::vector<int>{1991}));
}

TEST_F(MovementTest, HeldDownKeyLeavesGravityNothingToAdd) {
    placeCurrent(0, 4, 15);
    keyStateTable[kVkDown] = 1;
    std::vector<int> times;
    for (int t = 7; t <= 7 * 40; t += 7) {
        times.push_back(t);
    }
    const std::vector<int> stepped = stepTimes(record(), 1000, times);
    ASSERT_EQ(stepped.size(), 10u);
    for (size_t n = 1; n < stepped.size(); ++n) {
        EXPECT_EQ(stepped[n] - stepped[n - 1], 28);
    }
}

// The down key is held, never taken: a piece dropped with it held locks, and the next piece
// goes on dropping at the key's pace without the player pressing it again.
TEST_F(MovementTest, AHeldDownKeyCarriesIntoTheNextPiece) {
    placeCurrent(0, 4, 1);
    keyStateTable[kVkDown] = 1;
    // Steps at 26 and 52 ms: to row 0, then the lock that brings in the next piece.
    EXPECT_EQ(stepTimes(record(), 1000, {26, 52}), (std::vector<int>{26, 52}));
    EXPECT_EQ(cell(4, 0), 1);
    EXPECT_EQ(record().current.row, level().height);
    // 26 ms later, far inside the second of gravity, the new piece is a row lower.
    EXPECT_EQ(stepTimes(record(), 1000, {78}), (std::vector<int>{78}));
    EXPECT_EQ(record().current.row, level().height - 1);
    EXPECT_EQ(keyStateTable[kVkDown], 1);
}

TEST_F(MovementTest, SideAndTurnKeysActOncePerPress) {
    placeCurrent(kStraight, 4, 10);
    keyStateTable[kVkLeft] = 1;
    keyStateTable[kVkRight] = 1;
    keyStateTable[kVkUp] = 1;
    frameClock = 1001;
    updateGame();
    EXPECT_EQ(keyStateTable[kVkLeft], 0);
    EXPECT_EQ(keyStateTable[kVkRight], 0);
    EXPECT_EQ(keyStateTable[kVkUp], 0);
    // Left then right cancel out; the turn leaves it lying about the pivot (4, 12).
    EXPECT_EQ(currentCells(), (Cells{{3, 12}, {4, 12}, {5, 12}, {6, 12}}));
    frameClock = 1002;
    updateGame();
    EXPECT_EQ(currentCells(), (Cells{{3, 12}, {4, 12}, {5, 12}, {6, 12}}));
}

struct KeyOrderCase {
    const char* name;
    std::vector<uint8_t> keys;
    int k;
    int column;
    Cells expected;
};

// Keys pressed between two updates act left first, then right, then the turn.
TEST_F(MovementTest, SideMovesComeBeforeTheTurnAndLeftBeforeRight) {
    const KeyOrderCase cases[] = {
        // Right takes the straight off the wall, so the turn has room to lay it down.
        {"right and turn at the left wall",
         {kVkRight, kVkUp},
         kStraight,
         0,
         {{0, 12}, {1, 12}, {2, 12}, {3, 12}}},
        // Left puts it against the wall first, where it cannot turn.
        {"left and turn beside the left wall",
         {kVkLeft, kVkUp},
         kStraight,
         1,
         {{0, 10}, {0, 11}, {0, 12}, {0, 13}}},
        // Left is refused at the wall, then right moves on.
        {"left and right at the left wall",
         {kVkLeft, kVkRight},
         0,
         0,
         {{1, 10}, {1, 11}, {2, 10}, {2, 11}}},
    };
    for (const KeyOrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        placeCurrent(c.k, c.column, 10);
        for (uint8_t key : c.keys) {
            keyStateTable[key] = 1;
        }
        frameClock += 1; // no gravity step in this update
        updateGame();
        EXPECT_EQ(currentCells(), c.expected);
    }
}

// A Down step that ends the game is the update's last act: the side and turn keys pending with
// it stay pending, and the finished piece, board and times stay as the lock left them.
TEST_F(MovementTest, ADownStepThatEndsTheGameEndsTheUpdate) {
    fillTower(4, std::vector<uint8_t>(level().height, 2)); // a full column to stop on
    placeCurrent(0, 4, level().height);                    // the square, above the well
    keyStateTable[kVkDown] = 1;
    keyStateTable[kVkLeft] = 1;
    keyStateTable[kVkUp] = 1;
    frameClock = 1000 + 5000; // five seconds of play: down and gravity both due
    updateGame();
    ASSERT_EQ(record().gameOver, 1);
    EXPECT_EQ(record().startTime, 5000); // the finished game's playing time
    EXPECT_EQ(record().current.column, 4);
    EXPECT_EQ(keyStateTable[kVkLeft], 1);
    EXPECT_EQ(keyStateTable[kVkUp], 1);
}

TEST_F(MovementTest, FinishedGameIgnoresKeysAndGravity) {
    placeCurrent(0, 4, 10);
    record().gameOver = 1;
    const PieceSlot before = record().current;
    keyStateTable[kVkLeft] = 1;
    keyStateTable[kVkDown] = 1;
    frameClock = 100000;
    updateGame();
    EXPECT_TRUE(sameSlot(record().current, before));
    EXPECT_EQ(keyStateTable[kVkLeft], 1);
}

} // namespace
