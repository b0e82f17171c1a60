#pragma once
// Pictures by asset path, decoded once for the current engine and shared. A
// picture that cannot be loaded is reported once on the console ("Image not
// found: <path>") and then drawn as a visible placeholder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine::images {

struct ImageInfo {
  bool ok = false;
  int width = 0, height = 0;
  bool opaque = false;  // every pixel has full alpha
};

ImageInfo info(const std::string& assetPath);
// The decoded RGBA picture, or null when it could not be loaded.
std::shared_ptr<SDL_Surface> surface(const std::string& assetPath);
// Whether a decoded RGBA picture has no translucent pixel (false for null).
bool isOpaque(const SDL_Surface* rgba);
void clearCache();

namespace internal {
// Puts a picture made in memory (RGBA bytes, row-major) under an asset path,
// as if it had been loaded from there. Wrong sizes, and calls made with no
// engine, are ignored.
void addPicture(const std::string& assetPath, int width, int height, const std::vector<std::uint8_t>& rgba);
}  // namespace internal

}  // namespace engine::images
