// The bounded run of one fuzz target as a GoogleTest: every seed of its corpus, then seeded random
// mutations of them for a few seconds. The target's build names the suite, the corpus, the
// mutator and the run's numbers (brik_add_bounded_fuzz_run in tests/CMakeLists.txt); the target
// itself aborts on a fault.
#include "tests/fuzz/fuzz_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// One random change to an input of this target (a FuzzMutator).
FuzzInput BRIK_FUZZ_MUTATOR(FuzzInput input, std::mt19937& random);

namespace {

constexpr auto kMutationTime = std::chrono::seconds(3);

TEST(BRIK_FUZZ_SUITE, EverySeedIsHandled) {
    std::vector<FuzzInput> seeds = readCorpus(BRIK_FUZZ_CORPUS_DIR);
    ASSERT_GE(seeds.size(), size_t{BRIK_FUZZ_FEWEST_SEEDS});
    runEach(LLVMFuzzerTestOneInput, seeds);
}

TEST(BRIK_FUZZ_SUITE, RandomMutationsAreHandled) {
    std::vector<FuzzInput> seeds = readCorpus(BRIK_FUZZ_CORPUS_DIR);
    ASSERT_FALSE(seeds.empty());
    int tried = runMutations(LLVMFuzzerTestOneInput, seeds, BRIK_FUZZ_MUTATOR,
                             {BRIK_FUZZ_MUTATION_SEED, kMutationTime, BRIK_FUZZ_MOST_MUTATIONS});
    RecordProperty("inputs tried", tried);
    EXPECT_GT(tried, 0);
}

} // namespace
