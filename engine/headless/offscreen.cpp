#include "engine/headless/offscreen.h"

#include <SDL.h>

#include <memory>

#include "engine/core/engine_context.h"
#include "engine/image/png_writer.h"
#include "engine/render/renderer.h"

namespace engine::headless {
namespace {
constexpr int kWidth = static_cast<int>(display::kContentWidth);
constexpr int kHeight = static_cast<int>(display::kContentHeight);

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}
}  // namespace

Color Picture::at(int x, int y) const {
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
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> target(
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  if (!target) {
    setError(error, std::string("cannot make the offscreen surface: ") + SDL_GetError());
    return out;
  }
  std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> sdl(SDL_CreateSoftwareRenderer(target.get()),
                                                              SDL_DestroyRenderer);
  if (!sdl) {
    setError(error, std::string("cannot make the software renderer: ") + SDL_GetError());
    return out;
  }
  {
    // The renderer (and its textures) goes before the SDL renderer does.
    render::Renderer renderer(sdl.get());
    renderer.setView(render::letterbox(kWidth, kHeight));
    renderer.drawFrame();
    out.width = kWidth;
    out.height = kHeight;
    out.rgba.resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
    if (SDL_RenderReadPixels(sdl.get(), nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), kWidth * 4) != 0) {
      setError(error, std::string("cannot read the frame back: ") + SDL_GetError());
      return {};
    }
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
