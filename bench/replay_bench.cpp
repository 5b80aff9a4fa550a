// How large recorded games grow and what recording and playing them again costs: games played
// at the game level with an update step every millisecond and a frame every 16.7 ms (as a paced
// loop runs them), recorded as the program records them, by three kinds of player, until an hour
// of play; then every tape played again headless.
//
// Usage: brik_bench_replay [MINUTES]   (prints a Markdown table; 60 minutes of play by default)
#include "game/game_record.h"
#include "game/game_start.h"
#include "game/movement.h"
#include "game/replay_format.h"
#include "game/replay_playback.h"
#include "game/replay_recorder.h"
#include "game/score_messages.h"
#include "platform/random.h"
#include "platform/virtual_keys.h"
#include "state/app_state.h"
#include "state/key_tables.h"
#include "tools/bot_player.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kUpdateMs = 1;
constexpr int32_t kFramePeriodTenthsMs = 167; // 60 Hz
constexpr int64_t kMsPerMinute = 60000;

// What a kind of player presses before a frame.
using PlayerKeys = std::function<void(const GameRecord&, int64_t frame)>;

struct Measure {
    std::string player;
    int games = 0;
    int64_t playMs = 0;
    size_t tapeBytes = 0;
    size_t largestFile = 0;
    int64_t updates = 0;
    double recordSeconds = 0; // the games with the recorder watching
    double bareSeconds = 0;   // the same games without it
    double playSeconds = 0;
};

void pressAll(const std::vector<Message>& messages) {
    for (const Message& m : messages) {
        if (m.kind == MessageKind::KeyDown) {
            recordKeyDown(m.key);
        } else if (m.kind == MessageKind::KeyUp) {
            recordKeyUp(m.key);
        }
    }
}

// Plays games of the type until minutes of play have passed, recording them (or not, to time the
// games alone); every tape, finished or cut off, is kept for playing again.
Measure playFor(const char* name, int8_t gameType, int64_t minutes, const PlayerKeys& keys,
                std::vector<ReplayTape>& tapes, bool record = true) {
    Measure m;
    m.player = name;
    ReplayRecorder recorder;
    auto watch = [&](void (ReplayRecorder::*step)()) {
        if (record) {
            (recorder.*step)();
        }
    };
    int32_t clock = 1000;
    int64_t frame = 0;
    int32_t nextFrameTenths = 0;
    const Clock::time_point start = Clock::now();
    while (m.playMs < minutes * kMsPerMinute) {
        clearKeyTables();
        appState = kAppMenu;
        watch(&ReplayRecorder::beforeUpdate);
        frameClock = clock;
        startGame(gameType == kClassicMode ? kStartClassicAction : kStartColourAction);
        watch(&ReplayRecorder::afterUpdate);
        const int32_t gameStart = clock;
        while (gameRecord->gameOver == 0 && m.playMs + (clock - gameStart) < minutes * kMsPerMinute) {
            clock += kUpdateMs;
            const bool isFrame = clock * 10 >= nextFrameTenths;
            if (isFrame) {
                nextFrameTenths += kFramePeriodTenthsMs;
                keys(*gameRecord, frame++);
            }
            watch(&ReplayRecorder::beforeUpdate);
            frameClock = clock;
            updateGame();
            watch(&ReplayRecorder::afterUpdate);
            ++m.updates;
            if (isFrame && appState == kAppGame) {
                expireMessages(0);
                watch(&ReplayRecorder::afterFrame);
            }
        }
        m.playMs += clock - gameStart;
        ++m.games;
        const ReplayTape& tape =
            recorder.finishedTape() != nullptr ? *recorder.finishedTape() : recorder.tapeSoFar();
        if (recorder.gaveUp()) {
            std::fprintf(stderr, "brik_bench_replay: the recorder gave up on a game\n");
            std::exit(1);
        }
        m.tapeBytes += tape.events.size();
        m.largestFile = std::max(m.largestFile, encodeReplay(tape).size());
        if (record) {
            tapes.push_back(tape);
        }
        clock += 5000;
    }
    m.recordSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const Clock::time_point played = Clock::now();
    for (const ReplayTape& tape : tapes) {
        ReplayPlayback playback(tape);
        while (!playback.ended()) {
            playback.advance(int64_t{1} << 30);
        }
        // A game cut off at the end of the measured play has no end of its own to reach.
        if (!tape.end.board.empty() && !playback.matches()) {
            std::fprintf(stderr, "brik_bench_replay: a tape did not play to its end\n");
            std::exit(1);
        }
    }
    m.playSeconds = std::chrono::duration<double>(Clock::now() - played).count();
    return m;
}

} // namespace

int main(int argc, char** argv) {
    const int64_t minutes = argc > 1 ? std::atoll(argv[1]) : 60;
    buildGameData();
    windowActive = 1;
    platformSrand(20261225);
    std::vector<Measure> rows;

    // The bot places every piece well and holds the down key until it locks: fast, steady play.
    for (int8_t type : {kClassicMode, kColourMode}) {
        auto run = [&](bool record) {
            BotPlayer bot;
            std::vector<ReplayTape> tapes;
            platformSrand(20261225);
            return playFor(type == kClassicMode ? "bot, classic" : "bot, colour", type, minutes,
                           [&bot](const GameRecord& r, int64_t) { pressAll(bot.step(r, false)); },
                           tapes, record);
        };
        const Measure bare = run(false);
        rows.push_back(run(true));
        rows.back().bareSeconds = bare.recordSeconds;
    }
    // A restless player: the side arrows auto-repeating 25 times a second, turning, the down key
    // pressed and let go: far more key changes than play needs.
    for (bool record : {false, true}) {
        std::vector<ReplayTape> tapes;
        platformSrand(20261225);
        const double bare = record ? rows.back().bareSeconds : 0;
        rows.push_back(playFor("restless keys, colour", kColourMode, minutes,
                               [](const GameRecord&, int64_t frame) {
                                   if (frame % 2 == 0) {
                                       recordKeyDown(frame % 8 < 4 ? kVkLeft : kVkRight);
                                   }
                                   if (frame % 5 == 0) {
                                       recordKeyDown(kVkUp);
                                   }
                                   if (frame % 30 == 0) {
                                       recordKeyDown(kVkDown);
                                   } else if (frame % 30 == 12) {
                                       recordKeyUp(kVkDown);
                                   }
                               },
                               tapes, record));
        if (!record) {
            rows.back().bareSeconds = rows.back().recordSeconds;
        } else {
            rows.back().bareSeconds = rows[rows.size() - 2].bareSeconds;
            rows.erase(rows.end() - 2);
        }
        (void)bare;
    }

    std::printf("| Recorded play (update every ms, 60 frames/s) | games | minutes of play | "
                "tape bytes per minute | two hours, KB | largest file, KB | game update, ns | "
                "recorder, ns per update | playing again, x real time |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (const Measure& m : rows) {
        const double playMinutes = static_cast<double>(m.playMs) / kMsPerMinute;
        const double perMinute = static_cast<double>(m.tapeBytes) / playMinutes;
        const double updates = static_cast<double>(m.updates);
        std::printf("| %s | %d | %.0f | %.0f | %.0f | %.1f | %.0f | %.0f | %.0f |\n",
                    m.player.c_str(), m.games, playMinutes, perMinute, perMinute * 120 / 1024,
                    static_cast<double>(m.largestFile) / 1024, m.bareSeconds * 1e9 / updates,
                    (m.recordSeconds - m.bareSeconds) * 1e9 / updates,
                    m.playSeconds > 0 ? static_cast<double>(m.playMs) / 1000 / m.playSeconds : 0);
    }
    releaseGameData();
    return 0;
}
