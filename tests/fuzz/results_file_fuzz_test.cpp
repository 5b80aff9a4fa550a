// A bounded run of the results-file fuzz target: every seed of its corpus, then seeded
// random mutations of them for a few seconds.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

// How long the mutation run lasts, and the most inputs it tries.
constexpr auto kMutationTime = std::chrono::seconds(3);
constexpr int kMaxMutations = 200000;

std::vector<Bytes> corpus() {
    std::vector<Bytes> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(BRIK_RESULTS_CORPUS_DIR)) {
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}

void run(const Bytes& input) {
    LLVMFuzzerTestOneInput(input.data(), input.size());
}

// One random change: flipped bits, overwritten bytes, a cut, an extension or a copied span.
Bytes mutate(Bytes input, std::mt19937& random) {
    auto below = [&random](size_t n) { return n == 0 ? 0 : random() % n; };
    switch (random() % 5) {
    case 0:
        for (int i = 0, n = 1 + int(random() % 16); i < n && !input.empty(); ++i) {
            input[below(input.size())] ^= uint8_t(1u << (random() % 8));
        }
        break;
    case 1:
        for (int i = 0, n = 1 + int(random() % 64); i < n && !input.empty(); ++i) {
            input[below(input.size())] = uint8_t(random());
        }
        break;
    case 2:
        input.resize(below(input.size() + 1));
        break;
    case 3:
        input.resize(input.size() + 1 + below(3000), uint8_t(random()));
        break;
    default:
        if (!input.empty()) {
            size_t from = below(input.size());
            size_t to = below(input.size());
            size_t length = below(std::min(input.size() - from, input.size() - to) + 1);
            std::copy_n(input.begin() + long(from), length, input.begin() + long(to));
        }
        break;
    }
    return input;
}

TEST(ResultsFileFuzz, EverySeedLoads) {
    std::vector<Bytes> seeds = corpus();
    ASSERT_GE(seeds.size(), 3u);
    for (const Bytes& seed : seeds) {
        run(seed);
    }
}

TEST(ResultsFileFuzz, RandomMutationsLoad) {
    std::vector<Bytes> seeds = corpus();
    ASSERT_FALSE(seeds.empty());
    std::mt19937 random(7151);
    auto end = std::chrono::steady_clock::now() + kMutationTime;
    int tried = 0;
    while (tried < kMaxMutations && std::chrono::steady_clock::now() < end) {
        Bytes input = seeds[random() % seeds.size()];
        for (int depth = 1 + int(random() % 4); depth > 0; --depth) {
            input = mutate(std::move(input), random);
        }
        run(input);
        ++tried;
    }
    EXPECT_GT(tried, 0);
}

} // namespace
