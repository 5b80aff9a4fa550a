// The changes the replay fuzz runs make to replay files.
#pragma once

#include "tests/fuzz/fuzz_driver.h"

#include <random>

// One random change to a replay file: flipped bits, overwritten bytes, a cut, an extension, a
// copied span, or a run of random event bytes put in.
FuzzInput mutateReplayFile(FuzzInput input, std::mt19937& random);
