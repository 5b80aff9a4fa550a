/*
 * Loads a corpus into memory and feeds a fuzz target either the seeds or chained mutations of
 * them. One generator drives every choice, so the clock affects only how far a run gets, not which
 * inputs come first.
 */
#include "tests/fuzz/fuzz_driver.h"

#include <filesystem>
#include <fstream>
#include <iterator>

std::vector<FuzzInput> readCorpus(const char* directory) {
    std::vector<FuzzInput> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        // Binary mode keeps the bytes exact where text mode would translate line endings.
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}

void runEach(FuzzTarget target, const std::vector<FuzzInput>& inputs) {
    for (const FuzzInput& input : inputs) {
        target(input.data(), input.size());
    }
}

int runMutations(FuzzTarget target, const std::vector<FuzzInput>& seeds, FuzzMutator mutate,
                 const MutationRun& run) {
    std::mt19937 random(run.seed);
    auto end = std::chrono::steady_clock::now() + run.time;
    int tried = 0;
    while (tried < run.most && std::chrono::steady_clock::now() < end) {
        // The seeds must not be empty, or this modulo divides by zero.
        FuzzInput input = seeds[random() % seeds.size()];
        for (int depth = 1 + int(random() % 4); depth > 0; --depth) {
            input = mutate(std::move(input), random);
        }
        target(input.data(), input.size());
        ++tried;
    }
    return tried;
}
