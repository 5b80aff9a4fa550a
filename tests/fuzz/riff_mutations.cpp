#include "tests/fuzz/riff_mutations.h"

#include "tests/fuzz/fuzz_mutations.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// Size values that probe the edges of 32-bit arithmetic and of the input itself.
constexpr uint32_t kAwkwardSizes[] = {0,          1,          2,          3,          4,
                                      15,         16,         17,         18,         0x7FFFFFFF,
                                      0x80000000, 0xFFFFFFF7, 0xFFFFFFF8, 0xFFFFFFFE, 0xFFFFFFFF};

// Offsets just after each chunk identifier that looks like four letters: the size fields.
std::vector<size_t> sizeFields(const FuzzInput& input) {
    std::vector<size_t> found;
    for (size_t i = 0; i + 8 <= input.size(); ++i) {
        if (std::all_of(input.begin() + long(i), input.begin() + long(i) + 4, [](uint8_t c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ' ';
            })) {
            found.push_back(i + 4);
        }
    }
    return found;
}

// Rewrites one size field with an awkward value or one near the bytes that follow it.
void rewriteSizeField(FuzzInput& input, std::mt19937& random) {
    std::vector<size_t> fields = sizeFields(input);
    if (fields.empty()) {
        return;
    }
    size_t at = fields[randomBelow(random, fields.size())];
    uint32_t v = random() % 2 ? kAwkwardSizes[randomBelow(random, std::size(kAwkwardSizes))]
                              : uint32_t(input.size() - at + randomBelow(random, 9) - 4);
    for (int b = 0; b < 4; ++b) {
        input[at + size_t(b)] = uint8_t(v >> (8 * b));
    }
}

} // namespace

FuzzInput mutateRiffImage(FuzzInput input, std::mt19937& random) {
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
        extendWithByte(input, random, 600);
        break;
    case 4:
        rewriteSizeField(input, random);
        break;
    default:
        if (!input.empty()) {
            SpanChoice span = pickSpan(input.size(), random);
            FuzzInput copied(input.begin() + long(span.from),
                             input.begin() + long(span.from + span.length));
            input.insert(input.begin() + long(span.to), copied.begin(), copied.end());
        }
        break;
    }
    return input;
}
