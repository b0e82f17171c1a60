#pragma once
// Translucent solid rectangles drawn one after another (a stack of panels),
// blended into a software target in one pass instead of one pass each. SDL's
// blending of a solid colour works on each byte of a pixel alone, so the
// effect of a run of such fills on one byte is a table of 256 values: the
// table is made by SDL itself, filling a strip that holds every byte value
// with the same colours in the same order, so the pass writes exactly the
// bytes the fills would have. Where every input gives the same output (deep
// in the stack) the pass is a plain store. A strip with the bytes shuffled
// checks that the bytes are truly independent; a layout where they are not
// is refused and the caller fills the rectangles itself.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace engine::render {

class BlendStack {
 public:
  // A run stops growing here (the grid of cells grows with its square).
  static constexpr std::size_t kMaxRects = 16;
  // Runs smaller than this (in pixels filled) are filled one by one.
  static constexpr long long kMinPixels = 2 * 128 * 128;

  struct Fill {
    SDL_Rect rect;
    SDL_Color color;
  };
  void add(const SDL_Rect& rect, SDL_Color color) { fills_.push_back({rect, color}); }
  bool empty() const { return fills_.empty(); }
  bool full() const { return fills_.size() >= kMaxRects; }
  const std::vector<Fill>& fills() const { return fills_; }
  void clear() { fills_.clear(); }

  // Whether one pass pays: the run is large and mostly stacked (small or
  // scattered rectangles, a particle's, cost less filled one by one than
  // the tables they would need).
  bool worthOnePass() const;
  // Blends the run into `surface` (whose pixels must be current, and lie
  // within it); false, with nothing written, when its layout is not one
  // this can do.
  bool blendInto(SDL_Surface& surface);

 private:
  struct Table {
    std::array<std::array<std::uint8_t, 256>, 4> bytes{};  // by byte of the pixel in memory
    bool valid = false;
    bool constant = false;  // every input gives the same pixel
    std::array<std::uint8_t, 4> value{};
  };
  struct Key {
    Uint32 format;
    std::vector<Uint32> colors;  // RGBA packed, in drawing order
    friend bool operator<(const Key& l, const Key& r) {
      return l.format != r.format ? l.format < r.format : l.colors < r.colors;
    }
  };
  const Table& tableFor(Uint32 format, const std::vector<Uint32>& colors);
  static Table makeTable(Uint32 format, const std::vector<Uint32>& colors);

  std::vector<Fill> fills_;
  std::map<Key, Table> tables_;
  struct Cell {
    int x0, x1, y0, y1;
    const Table* table;
  };
  // Kept between runs so that a run allocates little once warm.
  std::vector<int> xs_, ys_;
  std::vector<Uint32> colors_;
  std::vector<Cell> cells_;
  std::vector<std::pair<Uint32, const Table*>> byMask_;
};

}  // namespace engine::render
