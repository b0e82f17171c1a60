#include "engine/render/canvas.h"

#include <cstring>

namespace engine::render {

std::unique_ptr<Canvas> Canvas::make(int width, int height, std::string* error) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    if (error) *error = std::string("cannot make the offscreen surface: ") + SDL_GetError();
    return nullptr;
  }
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  if (!sdl) {
    if (error) *error = std::string("cannot make the software renderer: ") + SDL_GetError();
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<Canvas>(new Canvas(surface, sdl));
}

Canvas::Canvas(SDL_Surface* surface, SDL_Renderer* sdl)
    : surface_(surface), sdl_(sdl), renderer_(std::make_unique<Renderer>(sdl)) {}

Canvas::~Canvas() {
  renderer_.reset();
  SDL_DestroyRenderer(sdl_);
  SDL_FreeSurface(surface_);
}

void Canvas::draw() {
  renderer_->setView(letterbox(surface_->w, surface_->h));
  renderer_->drawFrame();
  SDL_RenderFlush(sdl_);
}

bool copyOpaque(const SDL_Surface& rgba, SDL_Surface& target) {
  if (rgba.w != target.w || rgba.h != target.h || rgba.format->format != SDL_PIXELFORMAT_RGBA32) return false;
  const Uint32 format = target.format->format;
  // Where R, G and B go in the target's 32-bit pixel (X/A takes 0xFF).
  int rShift = -1, gShift = 8, bShift = -1;
  if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
    rShift = 16;
    bShift = 0;
  } else if (format == SDL_PIXELFORMAT_BGR888 || format == SDL_PIXELFORMAT_ABGR8888) {
    rShift = 0;
    bShift = 16;
  }
  if (rShift < 0) {
    // Any other layout: SDL converts (a copy that ignores the canvas's alpha).
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(rgba.pixels, rgba.w, rgba.h, 32, rgba.pitch,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!source) return false;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    const bool ok = SDL_BlitSurface(source, nullptr, &target, nullptr) == 0;
    SDL_FreeSurface(source);
    return ok;
  }
  if (SDL_MUSTLOCK(&target) && SDL_LockSurface(&target) != 0) return false;
  for (int y = 0; y < rgba.h; ++y) {
    const Uint8* src = static_cast<const Uint8*>(rgba.pixels) + static_cast<std::ptrdiff_t>(y) * rgba.pitch;
    auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target.pixels) + static_cast<std::ptrdiff_t>(y) * target.pitch);
    for (int x = 0; x < rgba.w; ++x) {
      const Uint8* p = src + x * 4;
      dst[x] = 0xFF000000u | static_cast<Uint32>(p[0]) << rShift | static_cast<Uint32>(p[1]) << gShift |
               static_cast<Uint32>(p[2]) << bShift;
    }
  }
  if (SDL_MUSTLOCK(&target)) SDL_UnlockSurface(&target);
  return true;
}

}  // namespace engine::render
