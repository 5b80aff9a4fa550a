// Plays many random games in each mode through the update step and checks the board's rules
// after every step.
#include "tests/game/game_test_support.h"

#include "game/game_start.h"
#include "game/movement.h"
#include "platform/random.h"
#include "platform/virtual_keys.h"
#include "state/app_state.h"
#include "state/key_tables.h"

#include <random>

namespace {

// Pieces to play in each mode.
constexpr int kPiecesPerMode = 100000;
// The spawn copies a fresh template (reserved byte 0) into the falling slot; the soak marks
// the falling piece with this value to see when the next one has taken over.
constexpr uint8_t kSeenPiece = 1;

struct SoakCounts {
    int pieces = 0;
    int games = 0;
    int updates = 0;
};

class GameSoak : public GameTest, public ::testing::WithParamInterface<int8_t> {
  protected:
    // Presses and releases keys at random; mostly the down key is held so that pieces fall fast.
    void pressRandomKeys(std::mt19937& rng) {
        std::uniform_int_distribution<int> percent(0, 99);
        keyStateTable[kVkDown] = percent(rng) < 85 ? 1 : 0;
        if (percent(rng) < 30) {
            keyStateTable[kVkLeft] = 1;
        }
        if (percent(rng) < 30) {
            keyStateTable[kVkRight] = 1;
        }
        if (percent(rng) < 25) {
            keyStateTable[kVkUp] = 1;
        }
        if (percent(rng) < 1) {
            keyStateTable[kVkEscape] = 1;
        }
        if (percent(rng) == 0) {
            windowActive = 0;
        }
    }

    // Checks everything that must hold after any update; stops at the first failure.
    void checkRules(int32_t previousScore) {
        const GameRecord& r = record();
        const LevelRecord& l = level();
        ASSERT_TRUE(edgeFlagsConsistent(r, l));
        ASSERT_TRUE(fragmentsAtRest(r, l));
        ASSERT_GE(r.score, previousScore);
        ASSERT_LE(r.messages.size(), static_cast<size_t>(kMaxScoreMessages));
        ASSERT_GE(r.current.column, 0);
        if (r.gameOver == 0) {
            // Rows above the well stay empty during play (higher rows in checkOutsideTheWell).
            for (int column = 0; column < l.width; ++column) {
                for (int row = l.height; row < l.height + kPieceGridSide; ++row) {
                    ASSERT_EQ(r.board.cells[boardIndex(column, row)], 0) << "above the well";
                }
            }
        }
    }

    // Once in a while the whole grid outside the well must still be empty.
    void checkOutsideTheWell() {
        const LevelRecord& l = level();
        if (record().gameOver == 0) {
            for (int column = 0; column < l.width; ++column) {
                for (int row = l.height; row < kBoardStride; ++row) {
                    ASSERT_EQ(record().board.cells[boardIndex(column, row)], 0);
                }
            }
        }
        for (int column = l.width; column < kBoardStride; ++column) {
            for (int row = 0; row < kBoardStride; ++row) {
                const int at = boardIndex(column, row);
                ASSERT_EQ(record().board.cells[at], 0);
                for (uint8_t side : record().edges[at].sides) {
                    ASSERT_EQ(side, 0);
                }
            }
        }
    }
};

TEST_P(GameSoak, RandomPlayKeepsTheBoardSound) {
    const int8_t mode = GetParam();
    std::mt19937 rng(20240601u + static_cast<unsigned>(mode));
    std::uniform_int_distribution<int> clockStep(0, 60);
    platformSrand(777u + static_cast<unsigned>(mode));
    SoakCounts counts;
    frameClock = 1000;
    startGame(mode == kClassicMode ? kStartClassicAction : kStartColourAction);
    record().current.reserved = kSeenPiece;
    while (counts.pieces < kPiecesPerMode) {
        if (record().gameOver == 1) {
            ++counts.games;
            startGame(mode == kClassicMode ? kStartClassicAction : kStartColourAction);
            record().current.reserved = kSeenPiece;
        }
        frameClock += clockStep(rng);
        pressRandomKeys(rng);
        const int32_t score = record().score;
        updateGame();
        ++counts.updates;
        if (appState == kAppMenu) {
            windowActive = 1;
            ASSERT_TRUE(resumeGame());
        }
        if (record().current.reserved != kSeenPiece || record().gameOver == 1) {
            ++counts.pieces;
            record().current.reserved = kSeenPiece;
        }
        checkRules(score);
        if (HasFatalFailure()) {
            FAIL() << "after " << counts.updates << " updates, piece " << counts.pieces;
        }
        if (counts.updates % 4096 == 0) {
            checkOutsideTheWell();
            ASSERT_FALSE(HasFatalFailure());
        }
        expireMessages(0);
    }
    RecordProperty("games", counts.games);
    RecordProperty("updates", counts.updates);
    EXPECT_GT(counts.games, 100);
}

INSTANTIATE_TEST_SUITE_P(BothModes, GameSoak, ::testing::Values(kClassicMode, kColourMode),
                         [](const ::testing::TestParamInfo<int8_t>& info) {
                             return info.param == kClassicMode ? std::string("Classic")
                                                               : std::string("Colour");
                         });

} // namespace
