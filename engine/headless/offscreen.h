#pragma once
// Offscreen software rendering of the current engine's display tree, at the
// full 640 x 1152 content size, to a PNG file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/display/color.h"

namespace engine::headless {

bool renderToPng(const std::filesystem::path& path, std::string* error = nullptr);

// The current frame as RGBA bytes (row-major, 4 a pixel); empty when there
// is no engine or the software renderer could not be made.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  bool empty() const { return rgba.empty(); }
  // The pixel at (x, y) as 0..1 fractions; outside the picture: transparent black.
  Color at(int x, int y) const;
};
Picture renderPicture(std::string* error = nullptr);

}  // namespace engine::headless
