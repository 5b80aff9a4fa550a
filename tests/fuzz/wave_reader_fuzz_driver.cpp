// A bounded run of the WAV reader's fuzz target: every seed of its corpus, then seeded random
// mutations of them (with RIFF-aware ones that rewrite size fields) for a few seconds.
#include <gtest/gtest.h>

#include <algorithm>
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

constexpr auto kMutationTime = std::chrono::seconds(3);
constexpr int kMaxMutations = 20000;

// Size values that probe the edges of 32-bit arithmetic and of the input itself.
constexpr uint32_t kAwkwardSizes[] = {0,          1,          2,          3,          4,
                                      15,         16,         17,         18,         0x7FFFFFFF,
                                      0x80000000, 0xFFFFFFF7, 0xFFFFFFF8, 0xFFFFFFFE, 0xFFFFFFFF};

std::vector<Bytes> corpus() {
    std::vector<Bytes> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(BRIK_WAVE_CORPUS_DIR)) {
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}

void run(const Bytes& input) {
    LLVMFuzzerTestOneInput(input.data(), input.size());
}

// Offsets just after each chunk identifier that looks like four letters: the size fields.
std::vector<size_t> sizeFields(const Bytes& input) {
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

Bytes mutate(Bytes input, std::mt19937& random) {
    auto below = [&random](size_t n) { return n == 0 ? size_t{0} : random() % n; };
    switch (random() % 6) {
    case 0:
        for (int i = 0, n = 1 + int(random() % 8); i < n && !input.empty(); ++i) {
            input[below(input.size())] ^= uint8_t(1u << (random() % 8));
        }
        break;
    case 1:
        for (int i = 0, n = 1 + int(random() % 16); i < n && !input.empty(); ++i) {
            input[below(input.size())] = uint8_t(random());
        }
        break;
    case 2:
        input.resize(below(input.size() + 1));
        break;
    case 3:
        input.resize(input.size() + 1 + below(600), uint8_t(random()));
        break;
    case 4: {
        std::vector<size_t> fields = sizeFields(input);
        if (!fields.empty()) {
            size_t at = fields[below(fields.size())];
            uint32_t v = random() % 2 ? kAwkwardSizes[below(std::size(kAwkwardSizes))]
                                      : uint32_t(input.size() - at + below(9) - 4);
            for (int b = 0; b < 4; ++b) {
                input[at + size_t(b)] = uint8_t(v >> (8 * b));
            }
        }
        break;
    }
    default:
        if (!input.empty()) {
            size_t from = below(input.size());
            size_t to = below(input.size());
            size_t length = below(std::min(input.size() - from, input.size() - to) + 1);
            Bytes span(input.begin() + long(from), input.begin() + long(from + length));
            input.insert(input.begin() + long(to), span.begin(), span.end());
        }
        break;
    }
    return input;
}

TEST(WaveReaderFuzz, EverySeedIsReadOrRefused) {
    std::vector<Bytes> seeds = corpus();
    ASSERT_GE(seeds.size(), 5u);
    for (const Bytes& seed : seeds) {
        run(seed);
    }
}

TEST(WaveReaderFuzz, RandomMutationsAreReadOrRefused) {
    std::vector<Bytes> seeds = corpus();
    ASSERT_FALSE(seeds.empty());
    std::mt19937 random(20417);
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
