#pragma once
// A picture in memory that the engine's software path draws the display tree
// into: RGBA bytes (R, G, B, A in memory, the layout every decoded picture
// has, so opaque pictures go in as plain copies). Headless screenshots and
// the window's software drawing both draw through one, so they show the
// same pixels.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/render/renderer.h"

namespace engine::render {

class Canvas {
 public:
  // Null (and the reason) when the surface or its renderer cannot be made.
  static std::unique_ptr<Canvas> make(int width, int height, std::string* error = nullptr);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  // Draws the current frame, the content letterboxed into the canvas.
  void draw();
  // The pixels of the last frame (valid until the next draw).
  const SDL_Surface& surface() const { return *surface_; }
  SDL_Renderer* sdl() const { return sdl_; }
  Renderer& renderer() { return *renderer_; }

 private:
  Canvas(SDL_Surface* surface, SDL_Renderer* sdl);
  SDL_Surface* surface_;
  SDL_Renderer* sdl_;
  std::unique_ptr<Renderer> renderer_;  // goes before sdl_: its textures are sdl_'s
};

// Copies an RGBA canvas into a surface of the same size in another 32-bit
// layout (a window's), every pixel opaque. The layouts of X11 and most
// windows get a tight loop; any other goes through SDL's converting blit.
bool copyOpaque(const SDL_Surface& rgba, SDL_Surface& target);

}  // namespace engine::render
