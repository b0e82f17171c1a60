#pragma once
// Textures of one SDL renderer: pictures by asset path (shared by every image
// and sprite of that path), a placeholder for missing pictures, and
// rasterised texts, which are dropped when they have not been drawn for a while.
#include <map>
#include <string>
#include <tuple>

#include "engine/display/text.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::render {

struct TextureRef {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  bool placeholder = false;  // the picture was missing
};

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // A picture, or the placeholder when it cannot be loaded (never null unless
  // the renderer itself fails).
  TextureRef picture(const std::string& assetPath);
  // A text's glyphs at `scale` pixels per unit; empty when nothing is drawn.
  TextureRef text(const Text& text, float scale);
  // Ends a frame: texts unused for a while are released.
  void endFrame();

  std::size_t pictureCount() const { return pictures_.size(); }
  std::size_t textCount() const { return texts_.size(); }

 private:
  struct TextKey {
    std::string text;
    int fontRole;
    std::string family;
    float fontSize, wrapWidth, scale;
    int align;
    friend bool operator<(const TextKey& l, const TextKey& r) {
      return std::tie(l.text, l.fontRole, l.family, l.fontSize, l.wrapWidth, l.scale, l.align) <
             std::tie(r.text, r.fontRole, r.family, r.fontSize, r.wrapWidth, r.scale, r.align);
    }
  };
  struct TextEntry {
    TextureRef ref;
    std::uint64_t lastUsed = 0;
  };
  TextureRef placeholder();

  SDL_Renderer* renderer_;
  std::map<std::string, TextureRef> pictures_;
  std::map<TextKey, TextEntry> texts_;
  TextureRef placeholder_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine::render
