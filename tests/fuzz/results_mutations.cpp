/*
 * Applies one of five changes, chosen by the first draw, to the by-value input and returns it.
 */
#include "tests/fuzz/results_mutations.h"

#include "tests/fuzz/fuzz_mutations.h"

#include <algorithm>

FuzzInput mutateResultsFile(FuzzInput input, std::mt19937& random) {
    switch (random() % 5) {
    case 0:
        flipBits(input, random, 16);
        break;
    case 1:
        overwriteBytes(input, random, 64);
        break;
    case 2:
        cutShort(input, random);
        break;
    case 3:
        extendWithByte(input, random, 3000);
        break;
    default:
        if (!input.empty()) {
            SpanChoice span = pickSpan(input.size(), random);
            // Overwrites in place, so the length stays the same and records after the span keep
            // their offsets.
            std::copy_n(input.begin() + long(span.from), span.length,
                        input.begin() + long(span.to));
        }
        break;
    }
    return input;
}
