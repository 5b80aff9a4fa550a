// A bounded run of the results round-trip fuzz target: every seed of its corpus, then seeded random
// mutations of them for a few seconds. Each input is saved to disk, so the run tries fewer.
#include "tests/fuzz/fuzz_driver.h"
#include "tests/fuzz/results_mutations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

constexpr auto kMutationTime = std::chrono::seconds(3);
constexpr int kMaxMutations = 20000;
constexpr uint32_t kMutationSeed = 31013;

TEST(ResultsRoundTripFuzz, EverySeedSavesAndReloads) {
    std::vector<FuzzInput> seeds = readCorpus(BRIK_FUZZ_CORPUS_DIR);
    ASSERT_GE(seeds.size(), 3u);
    runEach(LLVMFuzzerTestOneInput, seeds);
}

TEST(ResultsRoundTripFuzz, RandomMutationsSaveAndReload) {
    std::vector<FuzzInput> seeds = readCorpus(BRIK_FUZZ_CORPUS_DIR);
    ASSERT_FALSE(seeds.empty());
    int tried = runMutations(LLVMFuzzerTestOneInput, seeds, mutateResultsFile,
                             {kMutationSeed, kMutationTime, kMaxMutations});
    RecordProperty("inputs tried", tried);
    EXPECT_GT(tried, 0);
}

} // namespace
