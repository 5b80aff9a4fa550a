// A bounded run of the results-file fuzz target: every seed of its corpus, then seeded random
// mutations of them for a few seconds.
#include "tests/fuzz/fuzz_driver.h"
#include "tests/fuzz/results_mutations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// How long the mutation run lasts, and the most inputs it tries.
constexpr auto kMutationTime = std::chrono::seconds(3);
constexpr int kMaxMutations = 200000;
constexpr uint32_t kMutationSeed = 7151;

TEST(ResultsFileFuzz, EverySeedLoads) {
    std::vector<FuzzInput> seeds = readCorpus(BRIK_FUZZ_CORPUS_DIR);
    ASSERT_GE(seeds.size(), 3u);
    runEach(LLVMFuzzerTestOneInput, seeds);
}

TEST(ResultsFileFuzz, RandomMutationsLoad) {
    std::vector<FuzzInput> seeds = readCorpus(BRIK_FUZZ_CORPUS_DIR);
    ASSERT_FALSE(seeds.empty());
    int tried = runMutations(LLVMFuzzerTestOneInput, seeds, mutateResultsFile,
                             {kMutationSeed, kMutationTime, kMaxMutations});
    EXPECT_GT(tried, 0);
}

} // namespace
