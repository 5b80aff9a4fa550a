// A bounded run of the results-file fuzz target: every seed of its corpus, then seeded random
// mutations of them for a few seconds.
#include "tests/fuzz/fuzz_driver.h"
#include "tests/fuzz/fuzz_mutations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// How long the mutation run lasts, and the most inputs it tries.
constexpr auto kMutationTime = std::chrono::seconds(3);
constexpr int kMaxMutations = 200000;
constexpr uint32_t kMutationSeed = 7151;

// One random change: flipped bits, overwritten bytes, a cut, an extension or a copied span.
FuzzInput mutate(FuzzInput input, std::mt19937& random) {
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
            std::copy_n(input.begin() + long(span.from), span.length,
                        input.begin() + long(span.to));
        }
        break;
    }
    return input;
}

TEST(ResultsFileFuzz, EverySeedLoads) {
    std::vector<FuzzInput> seeds = readCorpus(BRIK_RESULTS_CORPUS_DIR);
    ASSERT_GE(seeds.size(), 3u);
    runEach(LLVMFuzzerTestOneInput, seeds);
}

TEST(ResultsFileFuzz, RandomMutationsLoad) {
    std::vector<FuzzInput> seeds = readCorpus(BRIK_RESULTS_CORPUS_DIR);
    ASSERT_FALSE(seeds.empty());
    int tried = runMutations(LLVMFuzzerTestOneInput, seeds, mutate,
                             {kMutationSeed, kMutationTime, kMaxMutations});
    EXPECT_GT(tried, 0);
}

} // namespace
