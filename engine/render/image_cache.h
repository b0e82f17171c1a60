#pragma once
// Pictures by asset path, decoded for the current engine and shared. A
// picture that cannot be loaded is reported once on the console ("Image not
// found: <path>") and then drawn as a visible placeholder.
//
// What a picture is (its size) is known from its file's header where it can
// be read there, so making an image or a sprite decodes nothing; the pixels
// are decoded when something asks for them, and the cache lets go of them
// once they have not been asked for in a while (a holder keeps its own).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine::images {

struct ImageInfo {
  bool ok = false;
  int width = 0, height = 0;
};

// Frames after its last use that the cache keeps a decoded picture.
inline constexpr std::uint64_t kKeepDecodedFrames = 90;

ImageInfo info(const std::string& assetPath);
// The decoded RGBA picture, or null when it could not be loaded.
std::shared_ptr<SDL_Surface> surface(const std::string& assetPath);
// The cache stops holding the picture's pixels: whoever has them keeps them
// (a texture made of them is their only copy then).
void letGo(const std::string& assetPath);
// Whether a decoded RGBA picture has no translucent pixel (false for null).
bool isOpaque(const SDL_Surface* rgba);
void clearCache();
// Bytes of decoded pixels the cache holds now.
std::size_t decodedBytes();

namespace internal {
// Puts a picture made in memory (RGBA bytes, row-major) under an asset path,
// as if it had been loaded from there; it stays for the engine's life. Wrong
// sizes, and calls made with no engine, are ignored.
void addPicture(const std::string& assetPath, int width, int height, const std::vector<std::uint8_t>& rgba);
// The width and height a PNG file's header gives; false when the file cannot
// be read or is no PNG.
bool readPngSize(const std::string& file, int& width, int& height);
}  // namespace internal

}  // namespace engine::images
