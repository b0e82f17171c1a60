/*
 * Pairs an RGBA surface with a software renderer that draws into it, and copies the finished
 * picture to surfaces of other layouts. make builds both SDL objects and hands them to the Canvas,
 * which frees them; draw must have run before the surface holds a frame to copy.
 */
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
    // No Canvas exists yet to free the surface, so it is freed here.
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<Canvas>(new Canvas(surface, sdl));
}

Canvas::Canvas(SDL_Surface* surface, SDL_Renderer* sdl)
    : surface_(surface), sdl_(sdl), renderer_(std::make_unique<Renderer>(sdl)) {
  renderer_->setTargetSurface(surface_);
}

Canvas::~Canvas() {
  // Members are destroyed only after this body, so renderer_ is reset by hand while sdl_ still
  // exists. The surface goes last because sdl_ draws into it.
  renderer_.reset();
  SDL_DestroyRenderer(sdl_);
  SDL_FreeSurface(surface_);
}

void Canvas::draw() {
  renderer_->setView(letterbox(surface_->w, surface_->h));
  renderer_->drawFrame();
  // Drawing commands may still be queued; the flush puts them into the surface before anyone reads
  // it.
  SDL_RenderFlush(sdl_);
}

namespace {
// One row, RGBA bytes to 32-bit pixels: with R and B swapped (XRGB, ARGB) or
// in place (XBGR, ABGR); fixed shifts, so the compiler does several pixels a step.
template <bool kSwapRedBlue>
void copyRow(const Uint32* src, Uint32* dst, int count) {
  for (int x = 0; x < count; ++x) {
    const Uint32 v = SDL_SwapLE32(src[x]);  // R in the low byte
    // R 0x11, G 0x22, B 0x33 arrive as 0x332211 below the alpha byte, and leave as 0xFF112233 when
    // swapped or 0xFF332211 in place.
    dst[x] = kSwapRedBlue ? 0xFF000000u | (v & 0xFFu) << 16 | (v & 0xFF00u) | (v >> 16 & 0xFFu) : v | 0xFF000000u;
  }
}
}  // namespace

bool copyOpaque(const SDL_Surface& rgba, SDL_Surface& target) {
  if (rgba.w != target.w || rgba.h != target.h || rgba.format->format != SDL_PIXELFORMAT_RGBA32) return false;
  const Uint32 format = target.format->format;
  const bool swap = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  const bool same = format == SDL_PIXELFORMAT_BGR888 || format == SDL_PIXELFORMAT_ABGR8888;
  if (!swap && !same) {
    // Any other layout: SDL converts (a copy that ignores the canvas's alpha).
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(rgba.pixels, rgba.w, rgba.h, 32, rgba.pitch,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!source) return false;
    // A surface with alpha blends by default, which would mix the target's old pixels in. The mode
    // is set on this wrapper, which borrows the canvas's pixels, so the canvas's own settings stay
    // unchanged.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    const bool ok = SDL_BlitSurface(source, nullptr, &target, nullptr) == 0;
    SDL_FreeSurface(source);
    return ok;
  }
  if (SDL_MUSTLOCK(&target) && SDL_LockSurface(&target) != 0) return false;
  // The two pitches can differ, so each row's start is worked out separately.
  for (int y = 0; y < rgba.h; ++y) {
    const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba.pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * rgba.pitch);
    auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target.pixels) + static_cast<std::ptrdiff_t>(y) * target.pitch);
    if (swap)
      copyRow<true>(src, dst, rgba.w);
    else
      copyRow<false>(src, dst, rgba.w);
  }
  if (SDL_MUSTLOCK(&target)) SDL_UnlockSurface(&target);
  return true;
}

}  // namespace engine::render
