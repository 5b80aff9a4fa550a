// A minimal PNG writer for the build-time tools: 8-bit RGB or RGBA, stored (uncompressed) deflate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes width x height pixels of `channels` bytes each (3 RGB or 4 RGBA), rows top first, as a
// PNG file. False when the file cannot be written.
bool writePng(const std::string& path, int width, int height, int channels,
              const std::vector<uint8_t>& pixels);
