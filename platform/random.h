// The game's pseudo-random generator: 15-bit values 0..32767 from a seeded linear congruential
// generator.
#pragma once

#include <cstdint>
#include <vector>

// Largest value platformRand() returns.
constexpr int kRandMax = 32767;

// Seeds the generator: its state becomes seed, and values still queued by feedRandom() are dropped.
void platformSrand(uint32_t seed);

// Next value 0..32767 of the linear congruential generator: state = state × 214013 + 2531011,
// and the value is bits 16..30 of the new state. Values queued by feedRandom() come first.
int platformRand();

// Test seam: the next calls of platformRand() return these values, in order, before the
// generator resumes.
void feedRandom(const std::vector<int>& values);
