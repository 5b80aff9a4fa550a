// The runtime's pseudo-random generator: 15-bit values 0..32767 from a seeded linear congruence.
#pragma once

#include <cstdint>
#include <vector>

// Largest value platformRand() returns.
constexpr int kRandMax = 32767;

// Seeds the generator (the srand() of the original runtime).
void platformSrand(uint32_t seed);

// Next value 0..32767 (the rand() of the original runtime: state = state * 214013 + 2531011,
// result bits 16..30 of the state). Values queued by feedRandom() come first.
int platformRand();

// The generator's state: what platformSrand(randomGeneratorState()) returns it to. Values queued
// by feedRandom() are not part of it.
uint32_t randomGeneratorState();

// Test seam: the next calls of platformRand() return these values, in order, before the
// generator resumes.
void feedRandom(const std::vector<int>& values);
