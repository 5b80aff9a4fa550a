// The changes the results-file fuzz runs make to their 10,320-byte seeds.
#pragma once

#include "tests/fuzz/fuzz_driver.h"

#include <random>

// One random change to a results file, drawing every choice from `random`.
FuzzInput mutateResultsFile(FuzzInput input, std::mt19937& random);
