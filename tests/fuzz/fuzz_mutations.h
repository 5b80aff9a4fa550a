// Byte-level changes the fuzz tests build their mutators from.
#pragma once

#include "tests/fuzz/fuzz_driver.h"

#include <cstddef>
#include <random>

// Flips one bit in each of 1..most random bytes.
void flipBits(FuzzInput& input, std::mt19937& random, int most);

// Overwrites 1..most random bytes with random values.
void overwriteBytes(FuzzInput& input, std::mt19937& random, int most);

// Cuts the input to a random length, possibly to nothing.
void cutShort(FuzzInput& input, std::mt19937& random);

// Extends the input by 1..most copies of one random byte.
void extendWithByte(FuzzInput& input, std::mt19937& random, size_t most);

// A span to copy within an input: where it starts, where it goes and a length that fits at both.
struct SpanChoice {
    size_t from;
    size_t to;
    size_t length;
};

// Picks a span within an input of `size` bytes (more than none).
SpanChoice pickSpan(size_t size, std::mt19937& random);

// A random value below n (0 when n is 0).
size_t randomBelow(std::mt19937& random, size_t n);
