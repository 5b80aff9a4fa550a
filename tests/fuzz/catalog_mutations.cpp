// The changes the catalog fuzz runs make to their seeds (the English catalog as msgfmt wrote it,
// one written high byte first, one of plural forms and contexts): bytes, and the header's and the
// tables' words set to values at an edge.
#include "tests/fuzz/fuzz_driver.h"
#include "tests/fuzz/fuzz_mutations.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>

// One random change to a catalog, drawing every choice from `random`.
FuzzInput mutateCatalog(FuzzInput input, std::mt19937& random);

namespace {

// A word of the header or of the first table entries set to a value at an edge: 0, all ones,
// the input's size or one less.
void overwriteWord(FuzzInput& input, std::mt19937& random) {
    constexpr size_t kWordsLookedAt = 7 + 2 * 8;
    if (input.size() < 4) {
        return;
    }
    const size_t at = 4 * randomBelow(random, std::min(kWordsLookedAt, input.size() / 4));
    const uint32_t size = static_cast<uint32_t>(input.size());
    const uint32_t values[] = {0, 0xFFFFFFFFu, size, size - 1, 28, 0x7FFFFFFFu};
    const uint32_t value = values[randomBelow(random, std::size(values))];
    for (int k = 0; k < 4; ++k) {
        input[at + k] = static_cast<uint8_t>(value >> (8 * k));
    }
}

} // namespace

FuzzInput mutateCatalog(FuzzInput input, std::mt19937& random) {
    switch (random() % 5) {
    case 0:
        flipBits(input, random, 8);
        break;
    case 1:
        overwriteBytes(input, random, 16);
        break;
    case 2:
        cutShort(input, random);
        break;
    case 3:
        extendWithByte(input, random, 64);
        break;
    default:
        overwriteWord(input, random);
        break;
    }
    return input;
}
