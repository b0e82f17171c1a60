// A small PNG encoder: 8-bit RGBA, no timestamps or text chunks, so equal
// pixels always give equal bytes. Used by the asset generator and by
// screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::image {

// Encodes width x height RGBA pixels (row-major, 4 bytes a pixel, no padding).
// Returns an empty vector when the size is not positive or rgba is null.
std::vector<std::uint8_t> encodePng(int width, int height, const std::uint8_t* rgba);

// Encodes and writes the picture to path. On failure returns false and, when
// error is given, says why.
bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string* error = nullptr);

}  // namespace engine::image
