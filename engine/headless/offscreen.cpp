/*
 * Draws the running engine's display tree into a software canvas and hands the frame back as
 * tightly packed RGBA bytes or as a PNG. The PNG route is built on the picture route: an empty
 * picture is the sign of failure, and the reason goes into the caller's string when one was given.
 */
#include "engine/headless/offscreen.h"

#include <SDL.h>

#include <cstring>
#include <memory>

#include "engine/core/engine_context.h"
#include "engine/image/png_writer.h"
#include "engine/render/canvas.h"

namespace engine::headless {
namespace {
constexpr int kWidth = static_cast<int>(display::kContentWidth);
constexpr int kHeight = static_cast<int>(display::kContentHeight);

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}
}  // namespace

Color Picture::at(int x, int y) const {
  // The bounds test comes first because a negative x or y would wrap in the size_t arithmetic. In
  // a 640-wide picture, (2, 1) starts at byte (640 + 2) * 4 = 2568.
  if (x < 0 || y < 0 || x >= width || y >= height || rgba.empty()) return {0, 0, 0, 0};
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Picture renderPicture(std::string* error) {
  Picture out;
  if (!EngineContext::exists()) {
    setError(error, "no engine is running");
    return out;
  }
  std::string why;
  auto canvas = render::Canvas::make(kWidth, kHeight, &why);
  if (!canvas) {
    setError(error, why);
    return out;
  }
  canvas->draw();
  out.width = kWidth;
  out.height = kHeight;
  out.rgba.resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
  const SDL_Surface& frame = canvas->surface();
  for (int y = 0; y < kHeight; ++y) {
    // Copied row by row, since the surface's pitch may exceed the bytes of a packed row.
    std::memcpy(&out.rgba[static_cast<std::size_t>(y) * kWidth * 4],
                static_cast<const Uint8*>(frame.pixels) + static_cast<std::ptrdiff_t>(y) * frame.pitch,
                static_cast<std::size_t>(kWidth) * 4);
  }
  // The frame has no holes: what nothing covered is opaque black.
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return out;
}

bool renderToPng(const std::filesystem::path& path, std::string* error) {
  Picture picture = renderPicture(error);
  if (picture.empty()) return false;
  return image::writePng(path.string(), picture.width, picture.height, picture.rgba.data(), error);
}

}  // namespace engine::headless
