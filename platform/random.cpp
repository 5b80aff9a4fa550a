/*
 * Draws pseudo-random values from one process-wide state, with a queue of fixed values that takes
 * precedence over it. Both sources advance the same draw count.
 */
#include "platform/random.h"

#include <deque>

namespace {

uint32_t randomState = 1;
std::deque<int> fedValues;
uint64_t draws = 0;

} // namespace

void platformSrand(uint32_t seed) {
    randomState = seed;
    fedValues.clear();
}

int platformRand() {
    ++draws;
    if (!fedValues.empty()) {
        // A queued value is returned unmasked and leaves randomState alone.
        int value = fedValues.front();
        fedValues.pop_front();
        return value;
    }
    // Wraps modulo 2^32. State 1 becomes 2745024, whose bits 16..30 give 41.
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7fff);
}

uint32_t randomGeneratorState() {
    return randomState;
}

void setRandomGeneratorState(uint32_t state) {
    randomState = state;
}

bool randomValuesFed() {
    return !fedValues.empty();
}

uint64_t randomDrawCount() {
    return draws;
}

void feedRandom(const std::vector<int>& values) {
    fedValues.insert(fedValues.end(), values.begin(), values.end());
}
