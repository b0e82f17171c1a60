#pragma once
// Textures of one SDL renderer: pictures by asset path (shared by every image
// and sprite of that path), a placeholder for missing pictures, rasterised
// texts, and fitted pictures; pictures, texts and fitted pictures are dropped
// when they have not been drawn for a while. On the software renderer a
// picture's texture is the only copy of its pixels the cache keeps (fits are
// cut from the texture itself). A picture only ever shown fitted (a sheet
// whose frames are drawn scaled) gets no texture: it is decoded to cut its
// fits and let go soon after, so what is kept is what is drawn.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/display/text.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine::render {

struct TextureRef {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  bool placeholder = false;  // the picture was missing
  bool opaque = false;       // no translucent pixel: may be copied without blending
};

// A part of a picture (in picture pixels, fractional for fractional grids)
// shown at a whole pixel size, mirrored or not.
struct FitRequest {
  float srcX = 0, srcY = 0, srcW = 0, srcH = 0;
  int width = 0, height = 0;
  bool flipX = false, flipY = false;
  friend bool operator<(const FitRequest& l, const FitRequest& r) {
    return std::tie(l.srcX, l.srcY, l.srcW, l.srcH, l.width, l.height, l.flipX, l.flipY) <
           std::tie(r.srcX, r.srcY, r.srcW, r.srcH, r.width, r.height, r.flipX, r.flipY);
  }
};

// Further parts of the same picture worth fitting while it is decoded (the
// other frames a sprite is about to show).
class MoreFits {
 public:
  virtual void add(std::vector<FitRequest>& out) const = 0;

 protected:
  ~MoreFits() = default;
};

class TextureCache {
 public:
  // Fitted pictures kept at most (bytes of pixels); past it the least
  // recently drawn go first, and a fit that still does not fit is refused.
  static constexpr std::size_t kFittedBudgetBytes = 48u << 20;
  // Pictures not drawn for a second kept at most (bytes of pixels): past it
  // those idle longest are dropped (and made again when drawn).
  static constexpr std::size_t kIdlePictureBudgetBytes = 8u << 20;

  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // A picture, or the placeholder when it cannot be loaded (never null unless
  // the renderer itself fails).
  TextureRef picture(const std::string& assetPath);
  // What picture() would give, without making a texture: its size and
  // whether it is missing. The texture is null unless already made; when it
  // is there, it counts as drawn.
  TextureRef pictureFacts(const std::string& assetPath);
  // A picture's part resampled to request.width x request.height pixels by nearest
  // texel (each pixel takes the texel under its centre), mirrored as asked:
  // a scaled or mirrored picture then draws as a plain 1:1 copy, which is what
  // the software renderer does fast. Empty for a missing picture, a size
  // that is empty or over the budget, or when the renderer fails. When the
  // picture has to be decoded for it, the parts `more` names are fitted from
  // the same decoding.
  TextureRef fitted(const std::string& assetPath, const FitRequest& request, const MoreFits* more = nullptr);
  // A text's glyphs at `scale` pixels per unit; empty when nothing is drawn.
  TextureRef text(const Text& text, float scale);
  // Ends a frame: texts and fitted pictures unused for a while are released.
  void endFrame();

  std::size_t pictureCount() const { return pictures_.size(); }
  // Bytes of picture pixels held: the textures' and any copy kept beside them
  // (a picture decoded for its fits included).
  std::size_t pictureBytes() const;
  std::size_t textCount() const { return texts_.size(); }
  std::size_t fittedCount() const { return fitted_.size(); }
  std::size_t fittedBytes() const { return fittedBytes_; }

 private:
  struct PictureEntry {
    TextureRef ref;  // its texture is null until the picture is drawn whole
    bool textured = false;  // the texture was tried
    // What the texture was made from (fits are cut from it); null where the
    // texture's own pixels can be read (a streaming texture of the software
    // renderer).
    std::shared_ptr<SDL_Surface> pixels;
    bool readable = false;
    // Decoded only to cut fits from (no texture), kept while new fits keep
    // being asked for frame after frame (a sprite that grows), then let go.
    std::shared_ptr<SDL_Surface> forFits;
    bool cutBefore = false;
    std::uint64_t lastCut = 0;  // the last frame fits were cut from it decoded
    std::uint64_t lastUsed = 0;
  };
  // Picture pixels to cut a fit from, in RGBA.
  struct PixelView {
    const void* pixels = nullptr;
    int pitch = 0, width = 0, height = 0;
  };
  // Looked up without copying the text (texts are drawn every frame).
  struct TextKeyView {
    std::string_view text;
    int fontRole;
    std::string_view family;
    float fontSize, wrapWidth, scale;
    int align;
    auto tied() const { return std::tie(text, fontRole, family, fontSize, wrapWidth, scale, align); }
  };
  struct TextKey {
    std::string text;
    int fontRole;
    std::string family;
    float fontSize, wrapWidth, scale;
    int align;
    TextKeyView view() const { return {text, fontRole, family, fontSize, wrapWidth, scale, align}; }
    friend bool operator<(const TextKey& l, const TextKey& r) { return l.view().tied() < r.view().tied(); }
    friend bool operator<(const TextKey& l, const TextKeyView& r) { return l.view().tied() < r.tied(); }
    friend bool operator<(const TextKeyView& l, const TextKey& r) { return l.tied() < r.view().tied(); }
  };
  struct TextEntry {
    TextureRef ref;
    std::uint64_t lastUsed = 0;
  };
  struct FitKey {
    const PictureEntry* picture;
    FitRequest request;
    friend bool operator<(const FitKey& l, const FitKey& r) {
      return std::tie(l.picture, l.request) < std::tie(r.picture, r.request);
    }
  };
  struct FitEntry {
    TextureRef ref;
    std::size_t bytes = 0;
    std::uint64_t lastUsed = 0;
  };
  TextureRef placeholder();
  PictureEntry& pictureEntry(const std::string& assetPath);
  void makeTexture(PictureEntry& entry, const std::string& assetPath);
  // Fits `request` (and, when the picture is decoded for it, what `more`
  // adds) into the cache; empty when it cannot.
  TextureRef cutFits(PictureEntry& picture, const std::string& assetPath, const FitRequest& request,
                     const MoreFits* more);
  bool addFit(PictureEntry& picture, const PixelView& pixels, const FitRequest& request);
  TextureRef makeFitted(const PixelView& pixels, const FitRequest& request);
  void dropPicture(std::map<std::string, PictureEntry, std::less<>>::iterator it);
  static std::size_t bytesOf(const PictureEntry& entry);
  // Drops the least recently drawn fits not drawn this frame until `bytes`
  // more fit in the budget; false when they cannot.
  bool makeRoomFor(std::size_t bytes);

  SDL_Renderer* renderer_;
  bool software_ = false;  // the renderer draws into memory
  std::map<std::string, PictureEntry, std::less<>> pictures_;
  std::map<TextKey, TextEntry, std::less<>> texts_;
  std::map<FitKey, FitEntry> fitted_;
  std::size_t fittedBytes_ = 0;
  std::vector<std::uint32_t> fitPixels_;  // reused while fitting
  std::vector<int> fitColumns_, fitRows_;
  TextureRef placeholder_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine::render
