#pragma once
// Offscreen software rendering of the current engine's display tree, at the
// full 640 x 1152 content size, to a PNG file.
#include <filesystem>
#include <string>

namespace engine::headless {

bool renderToPng(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace engine::headless
