// A bounded run of the WAV reader's fuzz target: every seed of its corpus, then seeded random
// mutations of them (with RIFF-aware ones that rewrite size fields) for a few seconds.
#include "tests/fuzz/fuzz_driver.h"
#include "tests/fuzz/riff_mutations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

constexpr auto kMutationTime = std::chrono::seconds(3);
constexpr int kMaxMutations = 20000;
constexpr uint32_t kMutationSeed = 20417;

TEST(WaveReaderFuzz, EverySeedIsReadOrRefused) {
    std::vector<FuzzInput> seeds = readCorpus(BRIK_WAVE_CORPUS_DIR);
    ASSERT_GE(seeds.size(), 5u);
    runEach(LLVMFuzzerTestOneInput, seeds);
}

TEST(WaveReaderFuzz, RandomMutationsAreReadOrRefused) {
    std::vector<FuzzInput> seeds = readCorpus(BRIK_WAVE_CORPUS_DIR);
    ASSERT_FALSE(seeds.empty());
    int tried = runMutations(LLVMFuzzerTestOneInput, seeds, mutateRiffImage,
                             {kMutationSeed, kMutationTime, kMaxMutations});
    EXPECT_GT(tried, 0);
}

} // namespace
