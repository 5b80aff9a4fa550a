// A mutation for fuzzing RIFF images: the byte-level changes, plus rewrites of the size field after
// anything that looks like a chunk identifier.
#pragma once

#include "tests/fuzz/fuzz_driver.h"

#include <random>

// One random change to a RIFF image: flipped bits, overwritten bytes, a cut, an extension, a
// rewritten size field (an awkward value or one near the bytes that follow it) or a copied span.
FuzzInput mutateRiffImage(FuzzInput input, std::mt19937& random);
