// The changes the settings fuzz runs make to their seeds (settings files as players and the game
// write them): bytes, whole lines swapped or doubled, and the characters INI text turns on.
#include "tests/fuzz/fuzz_driver.h"
#include "tests/fuzz/fuzz_mutations.h"

#include <cstdint>
#include <iterator>
#include <random>

// One random change to a settings file, drawing every choice from `random`.
FuzzInput mutateSettingsFile(FuzzInput input, std::mt19937& random);

namespace {

// One of the characters that decide what a line is, put at a random place.
void putSyntax(FuzzInput& input, std::mt19937& random) {
    constexpr uint8_t kSyntax[] = {'[', ']', '=', ';', '#', '\n', '\r', ' ', '\t', 'x', 0, 0xD0};
    const uint8_t c = kSyntax[randomBelow(random, std::size(kSyntax))];
    input.insert(input.begin() + static_cast<long>(randomBelow(random, input.size() + 1)), c);
}

// A span of the input copied over another place of it: a line doubled or moved.
void copySpan(FuzzInput& input, std::mt19937& random) {
    if (input.empty()) {
        return;
    }
    const SpanChoice span = pickSpan(input.size(), random);
    for (size_t i = 0; i < span.length; ++i) {
        input[span.to + i] = input[span.from + i];
    }
}

} // namespace

FuzzInput mutateSettingsFile(FuzzInput input, std::mt19937& random) {
    switch (random() % 5) {
    case 0:
        flipBits(input, random, 4);
        break;
    case 1:
        overwriteBytes(input, random, 8);
        break;
    case 2:
        cutShort(input, random);
        break;
    case 3:
        copySpan(input, random);
        break;
    default:
        putSyntax(input, random);
        break;
    }
    return input;
}
