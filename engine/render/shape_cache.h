#pragma once
// Large opaque filled shapes (a screen's gradient background), filled once
// into a picture of their own and copied after, for the software renderer:
// SDL's software filler works out a gradient's colour pixel by pixel with
// divisions, which costs milliseconds for a screen-sized shape. The shape is
// filled by the same filler at the same sub-pixel place, and its pixels are
// all opaque or all empty, so the copy shows exactly what filling it in place
// would. One with no empty pixel (a rectangle) is copied without blending.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine::render {

class ShapeCache {
 public:
  // Shapes smaller than this (in pixels of their box) are filled in place.
  static constexpr int kMinArea = 128 * 128;

  explicit ShapeCache(SDL_Renderer* target) : target_(target) {}
  ~ShapeCache();
  ShapeCache(const ShapeCache&) = delete;
  ShapeCache& operator=(const ShapeCache&) = delete;

  // Draws the triangles (target pixels, untextured, blending by alpha) from
  // the cache when they are opaque and large; false when they should be
  // filled in place. `targetW` x `targetH` is the target's size.
  bool draw(const SDL_Vertex* vertices, int count, const int* indices, int indexCount, int targetW, int targetH);
  // Ends a frame: shapes not drawn for a while give their picture back.
  void endFrame();
  // Shapes kept as pictures.
  std::size_t size() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.texture; }));
  }

 private:
  struct Entry {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Texture* texture = nullptr;  // null while it has been seen once only
    SDL_Rect place{};
    std::uint64_t lastUsed = 0;
  };
  Entry* find(const SDL_Vertex* vertices, int count, const int* indices, int indexCount);
  bool fill(Entry& entry);
  std::size_t keptPixels() const;
  // Drops the entry drawn longest ago (never one drawn this frame); false
  // when there is none.
  bool dropLeastRecent();
  void makeRoomFor(std::size_t pixels);

  SDL_Renderer* target_;
  std::vector<Entry> entries_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine::render
