// Fuzz target for the replay loader: any bytes are a replay whole or are refused whole, leaving
// the tape they were read into as it was. An accepted replay writes back to the very same bytes
// and plays to an end within a bounded number of steps, leaving the real program's game, clock,
// screen and random generator as they were. Every input is also tried sealed (its size field and
// checksum made right), so that changes get past the checksum to the fields and events behind it.
#include "game/game_record.h"
#include "game/replay_format.h"
#include "game/replay_playback.h"
#include "platform/random.h"
#include "state/app_state.h"

#include "tests/fuzz/replay_sealing.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A playback of an accepted replay ends within this many calls that move it on by 2^31 ms.
constexpr int kMostAdvances = 3;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "replay file fuzz: %s\n", what);
    std::abort();
}

void check(const uint8_t* data, size_t size) {
    ReplayTape tape;
    const ReplayProblem problem = decodeReplay(data, size, tape);
    if (problem != ReplayProblem::None) {
        if (!(tape == ReplayTape{})) {
            fail("a refused replay changed the tape");
        }
        return;
    }
    if (encodeReplay(tape) != std::vector<uint8_t>(data, data + size)) {
        fail("an accepted replay does not write back to its bytes");
    }
    GameRecord* const realRecord = gameRecord;
    const int32_t realClock = frameClock;
    const uint8_t realScreen = appState;
    const uint32_t realRandom = randomGeneratorState();
    ReplayPlayback playback(tape);
    for (int i = 0; i < kMostAdvances && !playback.ended(); ++i) {
        playback.advance(int64_t{1} << 31);
    }
    if (!playback.ended()) {
        fail("a replay did not come to its end");
    }
    if (gameRecord != realRecord || frameClock != realClock || appState != realScreen ||
        randomGeneratorState() != realRandom) {
        fail("a replay changed the real program's world");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool built = [] {
        buildGameData();
        return true;
    }();
    (void)built;
    check(data, size);
    std::vector<uint8_t> sealed(data, data + size);
    if (sealReplay(sealed)) {
        check(sealed.data(), sealed.size());
    }
    return 0;
}
