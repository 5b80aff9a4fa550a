/*
 * Picks one of six changes with the first draw from the caller's generator, applies it to the
 * by-value input and returns that.
 */
#include "tests/fuzz/replay_mutations.h"

#include "tests/fuzz/fuzz_mutations.h"

#include <algorithm>

FuzzInput mutateReplayFile(FuzzInput input, std::mt19937& random) {
    switch (random() % 6) {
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
        extendWithByte(input, random, 300);
        break;
    case 4: {
        // Event bytes of every kind where the events stand, near the end.
        const size_t at = input.size() > 8 ? input.size() - 4 - randomBelow(random, 64) : 0;
        FuzzInput events(1 + randomBelow(random, 12));
        for (uint8_t& b : events) {
            b = static_cast<uint8_t>(random());
        }
        // For sizes 9 to 66 the subtraction above can wrap: 10 bytes and a draw of 20 give a huge
        // offset, which min brings back to 10, so the events go on the end instead of past it.
        input.insert(input.begin() + static_cast<long>(std::min(at, input.size())), events.begin(),
                     events.end());
        break;
    }
    default:
        if (!input.empty()) {
            SpanChoice span = pickSpan(input.size(), random);
            std::copy_n(input.begin() + long(span.from), span.length,
                        input.begin() + long(span.to));
        }
        break;
    }
    return input;
}
