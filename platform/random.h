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

// The generator's state: what setRandomGeneratorState(randomGeneratorState()) returns it to.
// Values queued by feedRandom() are not part of it.
uint32_t randomGeneratorState();

// Puts the generator in a state randomGeneratorState() gave; values queued by feedRandom() stay
// queued.
void setRandomGeneratorState(uint32_t state);

// True while values queued by feedRandom() wait to be drawn.
bool randomValuesFed();

// How many values platformRand() has given since the process started, queued ones included.
uint64_t randomDrawCount();

// Test seam: the next calls of platformRand() return these values, in order, before the
// generator resumes.
void feedRandom(const std::vector<int>& values);
