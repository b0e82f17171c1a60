#include "engine/render/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>
#include <cmath>

#include "engine/render/image_cache.h"
#include "engine/text/font_cache.h"

namespace engine::render {
namespace {
// Texts not drawn for this many frames give their texture back (a banner that
// shrinks one size a frame would otherwise pile them up).
constexpr std::uint64_t kTextKeepFrames = 90;
// Fitted pictures are kept as long (a sprite's frames come round again).
constexpr std::uint64_t kFitKeepFrames = 90;
// And pictures too: a sheet whose sprites have gone (a closed chart) gives
// its pixels back.
constexpr std::uint64_t kPictureKeepFrames = 90;
// A picture counts as idle once it has not been drawn for this long (a
// sprite that blinks is not).
constexpr std::uint64_t kPictureIdleFrames = 30;
// A picture decoded only for its fits is let go at once, unless it was cut
// from the frame before as well (a sprite that keeps changing size, which
// would otherwise be decoded anew every frame): then it is kept until this
// many frames after its last new fit.
constexpr std::uint64_t kFitSourceKeepFrames = 10;
// One fit takes at most this share of the budget; a bigger one is drawn the
// slow way rather than pushing everything else out.
constexpr std::size_t kFitShare = 4;
// Side of one checker square in pixels; the placeholder is two squares, so 8 pixels, each way.
constexpr int kCheckerCells = 4;

// The texel under the centre of each of `count` pixels spread over
// [start, start + length) texels, kept inside that span and the picture.
void sampleTexels(double start, double length, int count, int pictureSize, bool mirrored, std::vector<int>& out) {
  // With start 0, length 4 and count 2 the centres fall at 1 and 3, giving {1, 3}, or {3, 1} when
  // mirrored.
  out.resize(static_cast<std::size_t>(count));
  // pictureSize must be at least 1, or the clamp bounds would cross; makeFitted checks that. A
  // span from 1.5 of length 2 allows texels 1 to 3, so partly covered edge texels count as inside.
  const int lo = std::clamp(static_cast<int>(std::floor(start)), 0, pictureSize - 1);
  const int hi = std::clamp(static_cast<int>(std::ceil(start + length)) - 1, lo, pictureSize - 1);
  for (int i = 0; i < count; ++i) {
    const int texel = static_cast<int>(std::floor(start + (i + 0.5) * length / count));
    out[static_cast<std::size_t>(mirrored ? count - 1 - i : i)] = std::clamp(texel, lo, hi);
  }
}

// A texture of the surface that blends by its alpha; null when the renderer fails.
SDL_Texture* blendedTexture(SDL_Renderer* renderer, SDL_Surface* surface, SDL_ScaleMode scaling) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  if (texture) {
    SDL_SetTextureScaleMode(texture, scaling);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  return texture;
}
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info;
  software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

TextureCache::~TextureCache() {
  // The renderer must still exist here, because SDL destroys a renderer's textures along with it.
  for (auto& [path, entry] : pictures_) {
    if (!entry.ref.placeholder && entry.ref.texture) SDL_DestroyTexture(entry.ref.texture);
  }
  for (auto& [key, entry] : texts_) SDL_DestroyTexture(entry.ref.texture);
  for (auto& [key, entry] : fitted_) SDL_DestroyTexture(entry.ref.texture);
  if (placeholder_.texture) SDL_DestroyTexture(placeholder_.texture);
}

TextureRef TextureCache::placeholder() {
  // Only the texture is tested, so a failed creation is tried again at the next call.
  if (placeholder_.texture) return placeholder_;
  // A magenta and black checker: plainly not a real picture.
  const int size = kCheckerCells * 2;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return {};
  for (int y = 0; y < size; ++y) {
    // Rows are stepped by pitch, since a surface may pad them beyond its width.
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

TextureCache::PictureEntry& TextureCache::pictureEntry(const std::string& assetPath) {
  auto it = pictures_.find(assetPath);
  if (it != pictures_.end()) return it->second;
  // Its size from the file's header: nothing is decoded until it is drawn.
  PictureEntry entry;
  entry.lastUsed = frame_;
  const images::ImageInfo facts = images::info(assetPath);
  entry.ref.width = facts.width;
  entry.ref.height = facts.height;
  entry.ref.placeholder = !facts.ok;
  entry.textured = !facts.ok;
  return pictures_.emplace(assetPath, std::move(entry)).first->second;
}

void TextureCache::makeTexture(PictureEntry& entry, const std::string& assetPath) {
  if (entry.textured) return;
  entry.textured = true;
  // A picture decoded for its fits is not decoded again.
  std::shared_ptr<SDL_Surface> decoded = entry.forFits ? std::move(entry.forFits) : images::surface(assetPath);
  entry.forFits.reset();
  if (auto surface = std::move(decoded)) {
    if (software_ && surface->format->format == SDL_PIXELFORMAT_RGBA32) {
      // A texture in the picture's own layout (the one SDL would choose for
      // it), whose pixels can be read back: no second copy is kept.
      entry.ref.texture =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
      if (entry.ref.texture && SDL_UpdateTexture(entry.ref.texture, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(entry.ref.texture);
        entry.ref.texture = nullptr;
      }
      if (entry.ref.texture) {
        // Pixel art: keep its pixels sharp when scaled.
        SDL_SetTextureScaleMode(entry.ref.texture, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(entry.ref.texture, SDL_BLENDMODE_BLEND);
        entry.readable = true;
      }
    }
    if (!entry.ref.texture) {
      entry.ref.texture = blendedTexture(renderer_, surface.get(), SDL_ScaleModeNearest);
      entry.pixels = surface;
    }
    if (entry.ref.texture) {
      entry.ref.width = surface->w;
      entry.ref.height = surface->h;
      entry.ref.opaque = images::isOpaque(surface.get());
      if (entry.readable) images::letGo(assetPath);  // the texture is the one copy now
    } else {
      entry.pixels.reset();
    }
  }
  if (!entry.ref.texture) entry.ref.placeholder = true;
}

TextureRef TextureCache::picture(const std::string& assetPath) {
  PictureEntry& entry = pictureEntry(assetPath);
  makeTexture(entry, assetPath);
  entry.lastUsed = frame_;
  return entry.ref.placeholder ? placeholder() : entry.ref;
}

TextureRef TextureCache::pictureFacts(const std::string& assetPath) {
  PictureEntry& entry = pictureEntry(assetPath);
  if (entry.ref.texture) entry.lastUsed = frame_;  // drawn with it as picture() would be
  return entry.ref;
}

TextureRef TextureCache::fitted(const std::string& assetPath, const FitRequest& request, const MoreFits* more) {
  if (request.width <= 0 || request.height <= 0 || !std::isfinite(request.srcX) || !std::isfinite(request.srcY) ||
      !(request.srcW > 0 && std::isfinite(request.srcW)) || !(request.srcH > 0 && std::isfinite(request.srcH))) {
    return {};  // also keeps NaN out of the keys
  }
  PictureEntry& picture = pictureEntry(assetPath);
  if (picture.ref.placeholder) return {};
  picture.lastUsed = frame_;
  auto it = fitted_.find(FitKey{&picture, request});
  if (it != fitted_.end()) {
    it->second.lastUsed = frame_;
    return it->second.ref;
  }
  return cutFits(picture, assetPath, request, more);
}

TextureRef TextureCache::cutFits(PictureEntry& picture, const std::string& assetPath, const FitRequest& request,
                                 const MoreFits* more) {
  const std::size_t bytes = static_cast<std::size_t>(request.width) * static_cast<std::size_t>(request.height) * 4;
  if (bytes > kFittedBudgetBytes / kFitShare) return {};
  // Where the texels come from: the texture, the copy kept beside it, or the
  // picture decoded for its fits alone.
  PixelView pixels;
  bool locked = false, decodedNow = false;
  if (picture.ref.texture && picture.readable) {
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture.ref.texture, nullptr, &texels, &pitch) != 0) return {};
    locked = true;
    pixels = {texels, pitch, picture.ref.width, picture.ref.height};
  } else if (picture.ref.texture) {
    if (!picture.pixels || picture.pixels->format->format != SDL_PIXELFORMAT_RGBA32) return {};
    pixels = {picture.pixels->pixels, picture.pixels->pitch, picture.pixels->w, picture.pixels->h};
  } else {
    if (!picture.forFits) {
      picture.forFits = images::surface(assetPath);
      images::letGo(assetPath);  // held here only while fits are cut from it
      decodedNow = true;
    }
    const SDL_Surface* s = picture.forFits.get();
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32) {
      picture.forFits.reset();
      return {};
    }
    pixels = {s->pixels, s->pitch, s->w, s->h};
  }
  const bool made = addFit(picture, pixels, request);
  if (made && decodedNow && more) {
    std::vector<FitRequest> others;
    more->add(others);
    for (const FitRequest& other : others) {
      if (other.width <= 0 || other.height <= 0 || fitted_.count(FitKey{&picture, other})) continue;
      const std::size_t otherBytes = static_cast<std::size_t>(other.width) * static_cast<std::size_t>(other.height) * 4;
      if (otherBytes > kFittedBudgetBytes / kFitShare) continue;
      if (!addFit(picture, pixels, other)) break;
    }
  }
  if (locked) SDL_UnlockTexture(picture.ref.texture);
  if (picture.forFits) {
    // Several sheets asked for in one frame are never all held at once.
    const bool again = picture.cutBefore && frame_ - picture.lastCut <= 1;
    if (decodedNow && !again) picture.forFits.reset();
    picture.cutBefore = true;
    picture.lastCut = frame_;
  }
  if (!made) return {};
  return fitted_.find(FitKey{&picture, request})->second.ref;
}

bool TextureCache::addFit(PictureEntry& picture, const PixelView& pixels, const FitRequest& request) {
  const std::size_t bytes = static_cast<std::size_t>(request.width) * static_cast<std::size_t>(request.height) * 4;
  if (!makeRoomFor(bytes)) return false;
  FitEntry entry;
  entry.ref = makeFitted(pixels, request);
  if (!entry.ref.texture) return false;
  entry.bytes = bytes;
  entry.lastUsed = frame_;
  fittedBytes_ += bytes;
  fitted_.emplace(FitKey{&picture, request}, entry);
  return true;
}

TextureRef TextureCache::makeFitted(const PixelView& pixels, const FitRequest& request) {
  if (!pixels.pixels || pixels.width <= 0 || pixels.height <= 0) return {};
  const int w = request.width, h = request.height;
  sampleTexels(request.srcX, request.srcW, w, pixels.width, request.flipX, fitColumns_);
  sampleTexels(request.srcY, request.srcH, h, pixels.height, request.flipY, fitRows_);
  fitPixels_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  // The same RGBA layout on both sides, so whole pixels are copied.
  Uint8 alphaAll = 0xFF;
  for (int y = 0; y < h; ++y) {
    const Uint8* srcRow = static_cast<const Uint8*>(pixels.pixels) +
                          static_cast<std::ptrdiff_t>(fitRows_[static_cast<std::size_t>(y)]) * pixels.pitch;
    const auto* src = reinterpret_cast<const Uint32*>(srcRow);
    Uint32* dst = fitPixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    for (int x = 0; x < w; ++x) {
      const int column = fitColumns_[static_cast<std::size_t>(x)];
      dst[x] = src[column];
      alphaAll &= srcRow[column * 4 + 3];
    }
  }
  TextureRef ref;
  ref.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!ref.texture) return {};
  if (SDL_UpdateTexture(ref.texture, nullptr, fitPixels_.data(), w * 4) != 0) {
    SDL_DestroyTexture(ref.texture);
    return {};
  }
  SDL_SetTextureScaleMode(ref.texture, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(ref.texture, SDL_BLENDMODE_BLEND);
  ref.width = w;
  ref.height = h;
  ref.opaque = alphaAll == 0xFF;
  return ref;
}

bool TextureCache::makeRoomFor(std::size_t bytes) {
  // With 40 MiB held and 12 wanted, dropping a 5 MiB fit leaves 35 + 12 = 47, which fits. Each
  // pass drops one fit or gives up, and those already dropped stay dropped after a refusal.
  while (fittedBytes_ + bytes > kFittedBudgetBytes) {
    auto oldest = fitted_.end();
    for (auto it = fitted_.begin(); it != fitted_.end(); ++it) {
      // Fits asked for in this frame are passed over, as their textures have already been handed
      // out for drawing.
      if (it->second.lastUsed < frame_ && (oldest == fitted_.end() || it->second.lastUsed < oldest->second.lastUsed)) {
        oldest = it;
      }
    }
    if (oldest == fitted_.end()) return false;  // all drawn this frame
    SDL_DestroyTexture(oldest->second.ref.texture);
    fittedBytes_ -= oldest->second.bytes;
    fitted_.erase(oldest);
  }
  return true;
}

TextureRef TextureCache::text(const Text& text, float scale) {
  if (text.text().empty()) return {};
  // The view borrows the text's strings, so a hit copies nothing; an owning key is built only when
  // a new entry is stored.
  const TextKeyView view{text.text(),      static_cast<int>(text.font().role), text.font().family, text.fontSize(),
                         text.wrapWidth(), scale,                               static_cast<int>(text.align())};
  auto it = texts_.find(view);
  if (it != texts_.end()) {
    it->second.lastUsed = frame_;
    return it->second.ref;
  }
  TextEntry entry;
  entry.lastUsed = frame_;
  const fonts::internal::Layout layout =
      fonts::internal::layout(text.font(), text.fontSize(), text.text(), text.wrapWidth());
  if (auto surface = fonts::internal::rasterize(layout, text.fontSize(), scale, text.align())) {
    entry.ref.texture = blendedTexture(renderer_, surface.get(), SDL_ScaleModeLinear);
    if (entry.ref.texture) {
      entry.ref.width = surface->w;
      entry.ref.height = surface->h;
    }
  }
  // Failures are not kept, so such a text is laid out again at the next request.
  if (!entry.ref.texture) return {};
  texts_.emplace(TextKey{std::string(view.text), view.fontRole, std::string(view.family), view.fontSize, view.wrapWidth,
                         view.scale, view.align},
                 entry);
  return entry.ref;
}

std::size_t TextureCache::bytesOf(const PictureEntry& entry) {
  std::size_t total = 0;
  if (!entry.ref.placeholder && entry.ref.texture)
    total += static_cast<std::size_t>(entry.ref.width) * static_cast<std::size_t>(entry.ref.height) * 4;
  for (const SDL_Surface* copy : {entry.pixels.get(), entry.forFits.get()})
    if (copy) total += static_cast<std::size_t>(copy->pitch) * static_cast<std::size_t>(copy->h);
  return total;
}

std::size_t TextureCache::pictureBytes() const {
  std::size_t total = 0;
  for (const auto& [path, entry] : pictures_) total += bytesOf(entry);
  return total;
}

void TextureCache::dropPicture(std::map<std::string, PictureEntry, std::less<>>::iterator it) {
  // Its fits go first: a later picture may come at the same address.
  const PictureEntry* picture = &it->second;
  for (auto fit = fitted_.begin(); fit != fitted_.end();) {
    if (fit->first.picture == picture) {
      SDL_DestroyTexture(fit->second.ref.texture);
      fittedBytes_ -= fit->second.bytes;
      fit = fitted_.erase(fit);
    } else {
      ++fit;
    }
  }
  if (!it->second.ref.placeholder && it->second.ref.texture) SDL_DestroyTexture(it->second.ref.texture);
  pictures_.erase(it);
}

void TextureCache::endFrame() {
  ++frame_;
  std::size_t idleBytes = 0;
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    auto next = std::next(it);
    if (frame_ - it->second.lastUsed > kPictureKeepFrames) {
      dropPicture(it);
    } else if (it->second.forFits && frame_ - it->second.lastCut > kFitSourceKeepFrames) {
      it->second.forFits.reset();  // its fits are made: the picture is let go
    } else if (it->second.lastUsed + kPictureIdleFrames < frame_) {
      idleBytes += bytesOf(it->second);
    }
    it = next;
  }
  // Past the budget, the pictures idle longest go first.
  while (idleBytes > kIdlePictureBudgetBytes) {
    auto oldest = pictures_.end();
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it) {
      if (it->second.lastUsed + kPictureIdleFrames < frame_ &&
          (oldest == pictures_.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    }
    if (oldest == pictures_.end()) break;
    idleBytes -= std::min(idleBytes, bytesOf(oldest->second));
    dropPicture(oldest);
  }
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > kTextKeepFrames) {
      SDL_DestroyTexture(it->second.ref.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = fitted_.begin(); it != fitted_.end();) {
    if (frame_ - it->second.lastUsed > kFitKeepFrames) {
      SDL_DestroyTexture(it->second.ref.texture);
      fittedBytes_ -= it->second.bytes;
      it = fitted_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::render
