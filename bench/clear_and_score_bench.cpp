// Times the clearing pass on the hardest boards of each game type: many fragments falling one
// row per repetition, and the slowest position found in random play.
#include "game/clearing.h"
#include "game/game_record.h"
#include "game/game_start.h"
#include "game/movement.h"
#include "platform/random.h"
#include "state/app_state.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

namespace {

// A whole board with its flags, as the pass sees it.
struct Position {
    Board board;
    EdgeFlags edges[kBoardCells];
};

void save(Position& p) {
    p.board = gameRecord->board;
    std::memcpy(p.edges, gameRecord->edges, sizeof p.edges);
}

void restore(const Position& p) {
    gameRecord->board = p.board;
    std::memcpy(gameRecord->edges, p.edges, sizeof p.edges);
    gameRecord->messages.clear();
    gameRecord->score = 0;
}

void startMode(int8_t mode) {
    if (gameRecord == nullptr) {
        buildGameData();
    }
    frameClock = 0;
    startGame(mode == kClassicMode ? kStartClassicAction : kStartColourAction);
    clearBoard(0);
}

// Four full rows at the bottom under a checkerboard of single cells up to the top: once the
// rows are gone every cell falls one row per repetition, completing rows on the way down.
std::unique_ptr<Position> checkerRain(int8_t mode) {
    startMode(mode);
    const LevelRecord& level = currentLevel(*gameRecord);
    for (int column = 0; column < level.width; ++column) {
        for (int row = 0; row < level.height; ++row) {
            const bool filled = row < 4 || (row + column) % 2 == 0;
            if (filled) {
                gameRecord->board.cells[boardIndex(column, row)] =
                    static_cast<uint8_t>(1 + (column * 7 + row * 3) % level.colourCount);
            }
        }
    }
    auto p = std::make_unique<Position>();
    save(*p);
    return p;
}

// Writes the falling piece into the board with its flags, as a lock does.
void lockCurrent() {
    const PieceSlot& piece = gameRecord->current;
    auto filled = [&](int i, int j) {
        return i >= 0 && j >= 0 && i < kPieceGridSide && j < kPieceGridSide &&
               piece.cells[gridIndex(i, j)] != 0;
    };
    for (int i = 0; i < kPieceGridSide; ++i) {
        for (int j = 0; j < kPieceGridSide; ++j) {
            if (!filled(i, j)) {
                continue;
            }
            const int at = boardIndex(piece.column + i, piece.row + j);
            gameRecord->board.cells[at] = piece.cells[gridIndex(i, j)];
            uint8_t* sides = gameRecord->edges[at].sides;
            sides[kEdgeLeft] = filled(i - 1, j);
            sides[kEdgeRight] = filled(i + 1, j);
            sides[kEdgeAbove] = filled(i, j + 1);
            sides[kEdgeBelow] = filled(i, j - 1);
        }
    }
}

bool landsNext() {
    const PieceSlot& piece = gameRecord->current;
    if (piece.row == 0) {
        return true;
    }
    for (int i = 0; i < kPieceGridSide; ++i) {
        for (int j = 0; j < kPieceGridSide; ++j) {
            const int row = piece.row + j - 1;
            if (piece.cells[gridIndex(i, j)] != 0 && row < currentLevel(*gameRecord).height &&
                gameRecord->board.cells[boardIndex(piece.column + i, row)] != 0) {
                return true;
            }
        }
    }
    return false;
}

// Plays random games, timing the pass after every lock, and keeps the board (with the piece
// just locked) whose pass took longest.
std::unique_ptr<Position> slowestFromRandomPlay(int8_t mode, int games) {
    auto worst = std::make_unique<Position>();
    auto candidate = std::make_unique<Position>();
    double worstSeconds = -1.0;
    std::mt19937 rng(99u + static_cast<unsigned>(mode));
    platformSrand(4242u + static_cast<unsigned>(mode));
    for (int game = 0; game < games; ++game) {
        startMode(mode);
        while (gameRecord->gameOver == 0) {
            for (int turns = static_cast<int>(rng() % 4); turns > 0; --turns) {
                rotatePiece(0);
            }
            const int shift = static_cast<int>(rng() % 11) - 5;
            for (int n = 0; n < std::abs(shift); ++n) {
                shift < 0 ? moveLeft(0) : moveRight(0);
            }
            while (!landsNext()) {
                stepDown(0);
            }
            const Position before = [] {
                Position p;
                save(p);
                return p;
            }();
            lockCurrent();
            save(*candidate);
            const auto start = std::chrono::steady_clock::now();
            clearAndScore(0);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            if (took.count() > worstSeconds) {
                worstSeconds = took.count();
                std::swap(worst, candidate);
            }
            restore(before);
            stepDown(0); // the real lock, game-over test and spawn
        }
    }
    return worst;
}

void runPass(benchmark::State& state, const Position& position) {
    for (auto _ : state) {
        state.PauseTiming();
        restore(position);
        state.ResumeTiming();
        clearAndScore(0);
        benchmark::DoNotOptimize(gameRecord->score);
    }
    state.counters["score"] = gameRecord->score;
}

void BM_CheckerRain(benchmark::State& state) {
    const auto mode = static_cast<int8_t>(state.range(0));
    const auto position = checkerRain(mode);
    runPass(state, *position);
}
BENCHMARK(BM_CheckerRain)->Arg(kClassicMode)->Arg(kColourMode)->ArgName("mode");

void BM_SlowestRandomLock(benchmark::State& state) {
    const auto mode = static_cast<int8_t>(state.range(0));
    const auto position = slowestFromRandomPlay(mode, 300);
    startMode(mode);
    runPass(state, *position);
}
BENCHMARK(BM_SlowestRandomLock)->Arg(kClassicMode)->Arg(kColourMode)->ArgName("mode");

void BM_UnchangedBoard(benchmark::State& state) {
    const auto mode = static_cast<int8_t>(state.range(0));
    const auto position = checkerRain(mode);
    restore(*position);
    clearAndScore(0); // settle once; every further pass finds nothing
    Position settled;
    save(settled);
    runPass(state, settled);
}
BENCHMARK(BM_UnchangedBoard)->Arg(kClassicMode)->Arg(kColourMode)->ArgName("mode");

} // namespace

BENCHMARK_MAIN();
