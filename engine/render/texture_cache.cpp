#include "engine/render/texture_cache.h"

#include <SDL.h>

#include "engine/render/image_cache.h"
#include "engine/text/font_cache.h"

namespace engine::render {
namespace {
// Texts not drawn for this many frames give their texture back (a banner that
// shrinks one size a frame would otherwise pile them up).
constexpr std::uint64_t kTextKeepFrames = 90;
constexpr int kCheckerCells = 4;
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

TextureCache::~TextureCache() {
  for (auto& [path, ref] : pictures_) {
    if (!ref.placeholder && ref.texture) SDL_DestroyTexture(ref.texture);
  }
  for (auto& [key, entry] : texts_) SDL_DestroyTexture(entry.ref.texture);
  if (placeholder_.texture) SDL_DestroyTexture(placeholder_.texture);
}

TextureRef TextureCache::placeholder() {
  if (placeholder_.texture) return placeholder_;
  // A magenta and black checker: plainly not a real picture.
  const int size = kCheckerCells * 2;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return {};
  for (int y = 0; y < size; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < size; ++x) {
      bool magenta = ((x / kCheckerCells) + (y / kCheckerCells)) % 2 == 0;
      row[x] = magenta ? SDL_MapRGBA(s->format, 255, 0, 255, 255) : SDL_MapRGBA(s->format, 0, 0, 0, 255);
    }
  }
  placeholder_.texture = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (placeholder_.texture) SDL_SetTextureScaleMode(placeholder_.texture, SDL_ScaleModeNearest);
  placeholder_.width = size;
  placeholder_.height = size;
  placeholder_.placeholder = true;
  return placeholder_;
}

TextureRef TextureCache::picture(const std::string& assetPath) {
  auto it = pictures_.find(assetPath);
  if (it != pictures_.end()) return it->second.placeholder ? placeholder() : it->second;
  TextureRef ref;
  if (auto surface = images::surface(assetPath)) {
    ref.texture = SDL_CreateTextureFromSurface(renderer_, surface.get());
    if (ref.texture) {
      // Pixel art: keep its pixels sharp when scaled.
      SDL_SetTextureScaleMode(ref.texture, SDL_ScaleModeNearest);
      SDL_SetTextureBlendMode(ref.texture, SDL_BLENDMODE_BLEND);
      ref.width = surface->w;
      ref.height = surface->h;
    }
  }
  if (!ref.texture) ref.placeholder = true;
  pictures_.emplace(assetPath, ref);
  return ref.placeholder ? placeholder() : ref;
}

TextureRef TextureCache::text(const Text& text, float scale) {
  if (text.text().empty()) return {};
  TextKey key{text.text(),      static_cast<int>(text.font().role), text.font().family, text.fontSize(),
              text.wrapWidth(), scale,                               static_cast<int>(text.align())};
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    it->second.lastUsed = frame_;
    return it->second.ref;
  }
  TextEntry entry;
  entry.lastUsed = frame_;
  const fonts::internal::Layout layout =
      fonts::internal::layout(text.font(), text.fontSize(), text.text(), text.wrapWidth());
  if (auto surface = fonts::internal::rasterize(layout, text.fontSize(), scale, text.align())) {
    entry.ref.texture = SDL_CreateTextureFromSurface(renderer_, surface.get());
    if (entry.ref.texture) {
      SDL_SetTextureBlendMode(entry.ref.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(entry.ref.texture, SDL_ScaleModeLinear);
      entry.ref.width = surface->w;
      entry.ref.height = surface->h;
    }
  }
  if (!entry.ref.texture) return {};
  texts_.emplace(std::move(key), entry);
  return entry.ref;
}

void TextureCache::endFrame() {
  ++frame_;
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > kTextKeepFrames) {
      SDL_DestroyTexture(it->second.ref.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::render
