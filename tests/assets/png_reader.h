// Reads back the 8-bit RGBA PNG files the asset generator writes, so tests can
// look at their pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace assets_test {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  std::uint8_t alpha(int x, int y) const { return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3]; }
};

std::vector<std::uint8_t> readFile(const std::string& path);
// Width and height from the header alone; nullopt when the file is no PNG.
std::optional<std::pair<int, int>> pngSize(const std::string& path);
// Decodes an RGBA8 non-interlaced PNG; nullopt (and why) for anything else.
std::optional<Picture> decodePng(const std::vector<std::uint8_t>& bytes, std::string* why = nullptr);
std::optional<Picture> loadPng(const std::string& path, std::string* why = nullptr);

}  // namespace assets_test
