#pragma once
// Large opaque filled shapes (a screen's gradient background), filled once
// into a picture of their own and copied after, for the software renderer:
// SDL's software filler works out a gradient's colour pixel by pixel with
// divisions, which costs milliseconds for a screen-sized shape. The shape is
// filled by the same filler at the same whole pixels (the filler truncates
// positions to them), and its pixels are all opaque or all empty, so the copy
// shows exactly what filling it in place would. Moved by whole pixels, a shape
// fills the same pixels moved, so a picture serves while it holds what shows
// (a shape larger than the target is kept with a margin around it). One with
// no empty pixel (a rectangle) is copied without blending.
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
    SDL_Rect place{};  // where its picture lies on the target (it may reach past the edges)
    std::uint64_t lastUsed = 0;
  };
  // The entry of this shape whose picture holds what shows of it (`shown`),
  // and by how many whole pixels the shape has moved since (`offset`).
  Entry* find(const SDL_Vertex* vertices, int count, const int* indices, int indexCount, const SDL_Rect& shown,
              SDL_Point& offset);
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
