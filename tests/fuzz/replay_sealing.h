// Sealing a changed replay file, so that the change gets past its checksum to what lies behind it.
#pragma once

#include <cstdint>
#include <vector>

// Makes a file's size field and checksum right for its bytes; false (and nothing changed) when it
// is too short to hold both.
bool sealReplay(std::vector<uint8_t>& bytes);
