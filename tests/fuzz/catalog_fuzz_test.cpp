// A bounded run of the catalog fuzz target: every seed of its corpus (the English catalog as msgfmt
// wrote it, one written high byte first, one of plural forms and contexts), then seeded random
// mutations of them, bytes and the header's and tables' words alike, for a few seconds.
#include "tests/fuzz/fuzz_driver.h"
#include "tests/fuzz/fuzz_mutations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

constexpr auto kMutationTime = std::chrono::seconds(3);
constexpr int kMaxMutations = 200000;
constexpr uint32_t kMutationSeed = 2311;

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

TEST(CatalogFuzz, EverySeedReads) {
    std::vector<FuzzInput> seeds = readCorpus(BRIK_FUZZ_CORPUS_DIR);
    ASSERT_GE(seeds.size(), 3u);
    runEach(LLVMFuzzerTestOneInput, seeds);
}

TEST(CatalogFuzz, RandomMutationsReadOrAreRefused) {
    std::vector<FuzzInput> seeds = readCorpus(BRIK_FUZZ_CORPUS_DIR);
    ASSERT_FALSE(seeds.empty());
    int tried = runMutations(LLVMFuzzerTestOneInput, seeds, mutateCatalog,
                             {kMutationSeed, kMutationTime, kMaxMutations});
    EXPECT_GT(tried, 0);
}

} // namespace
