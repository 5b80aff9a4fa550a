/*
 * Swaps the process-wide game values with those held in a GameWorld, and compares flags and
 * records. The exchange is its own inverse, so calls come in pairs on the same world; between the
 * two, the globals hold that world's values and the struct keeps the real ones. The macro lists in
 * the header drive the code here.
 */
#include "game/game_world.h"

#include "platform/random.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>

namespace {

// Equal as a game's state is: arrays and plain records byte for byte, the rest by their ==.
template <typename T> bool sameState(const T& a, const T& b) {
    // The byte comparison takes in padding too.
    if constexpr (std::is_trivially_copyable_v<T>) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    } else {
        return a == b;
    }
}

} // namespace

void exchangeGameWorld(GameWorld& world) {
#define BRIK_WORLD_SWAP(name) std::swap(::name, world.owned.name);
    BRIK_GAME_OWNED_FLAGS(BRIK_WORLD_SWAP)
#undef BRIK_WORLD_SWAP
#define BRIK_WORLD_SWAP(name) std::swap(::name, world.name);
    BRIK_GAME_SHARED_FLAGS(BRIK_WORLD_SWAP)
#undef BRIK_WORLD_SWAP
    std::swap(gameRecord, world.record);
    std::swap(frameClock, world.clock);
    std::swap_ranges(std::begin(world.keys), std::end(world.keys), std::begin(keyStateTable));
    // The generator is reached only through calls, so its state is saved before being overwritten.
    const uint32_t real = randomGeneratorState();
    setRandomGeneratorState(world.randomState);
    world.randomState = real;
}

GameWorldFlags realWorldFlags() {
    GameWorldFlags flags;
#define BRIK_WORLD_COPY(name) flags.name = ::name;
    BRIK_GAME_OWNED_FLAGS(BRIK_WORLD_COPY)
#undef BRIK_WORLD_COPY
    return flags;
}

bool sameGame(const GameRecord& a, const GameRecord& b) {
#define BRIK_SAME_FIELD(name) sameState(a.name, b.name)&&
    // Each listed field expands to a test ending in &&, which the bracketed test completes;
    // gameOver already matched, so checking a's is enough.
    return BRIK_GAME_RECORD_STATE(BRIK_SAME_FIELD)(a.gameOver == 0 ||
                                                   a.gameOverTime == b.gameOverTime);
#undef BRIK_SAME_FIELD
}
