#include "tests/fuzz/fuzz_mutations.h"

#include <algorithm>

size_t randomBelow(std::mt19937& random, size_t n) {
    return n == 0 ? size_t{0} : random() % n;
}

// An assignment draws its right side (the bit, the value) before the position it writes to; a seed
// gives the same inputs only while that order holds.
void flipBits(FuzzInput& input, std::mt19937& random, int most) {
    for (int i = 0, n = 1 + int(random() % unsigned(most)); i < n && !input.empty(); ++i) {
        input[randomBelow(random, input.size())] ^= uint8_t(1u << (random() % 8));
    }
}

void overwriteBytes(FuzzInput& input, std::mt19937& random, int most) {
    for (int i = 0, n = 1 + int(random() % unsigned(most)); i < n && !input.empty(); ++i) {
        input[randomBelow(random, input.size())] = uint8_t(random());
    }
}

void cutShort(FuzzInput& input, std::mt19937& random) {
    input.resize(randomBelow(random, input.size() + 1));
}

void extendWithByte(FuzzInput& input, std::mt19937& random, size_t most) {
    input.resize(input.size() + 1 + randomBelow(random, most), uint8_t(random()));
}

SpanChoice pickSpan(size_t size, std::mt19937& random) {
    size_t from = randomBelow(random, size);
    size_t to = randomBelow(random, size);
    size_t length = randomBelow(random, std::min(size - from, size - to) + 1);
    return {from, to, length};
}
