// The bounded fuzz run the tests share: every seed of a corpus, then seeded random mutations.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// One input handed to a fuzz target.
using FuzzInput = std::vector<uint8_t>;

// A libFuzzer-style entry point: takes any bytes, aborts on a fault.
using FuzzTarget = int (*)(const uint8_t* data, size_t size);

// One random change to an input, drawing every choice from `random`.
using FuzzMutator = FuzzInput (*)(FuzzInput input, std::mt19937& random);

// How a mutation run goes: the generator's seed, how long it may last and the most inputs it tries.
struct MutationRun {
    uint32_t seed;
    std::chrono::milliseconds time;
    int most;
};

// Every file of the directory, as bytes.
std::vector<FuzzInput> readCorpus(const char* directory);

// Hands each input to the target once.
void runEach(FuzzTarget target, const std::vector<FuzzInput>& inputs);

// Hands the target random seeds, each changed by one to four mutations, until the run's time or
// count is spent; returns how many inputs it tried. The same seed gives the same inputs.
int runMutations(FuzzTarget target, const std::vector<FuzzInput>& seeds, FuzzMutator mutate,
                 const MutationRun& run);
