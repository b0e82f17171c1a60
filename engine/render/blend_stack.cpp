/*
 * Cuts the surface into a grid along the edges of the queued fills, finds which fills cover each
 * cell, and maps the cell's pixels through a byte table made for that list of colours. blendInto
 * gathers every cell with its table first and writes pixels only afterwards. Tables stay in
 * tables_ by pixel format and colours, so a later run with the same stack reuses them.
 * worthOnePass is a separate estimate that blendInto does not consult.
 */
#include "engine/render/blend_stack.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine::render {
namespace {

constexpr std::size_t kMaxTables = 256;
// The shuffled strip: byte b of pixel i holds (i * kMul[b] + kAdd[b]) mod 256,
// a different order of the 256 values in each byte.
constexpr std::array<unsigned, 4> kMul{167, 59, 113, 201};
// The multipliers above are odd, so each byte still takes all 256 values. Pixel 1 holds 178, 156,
// 60 and 242, where the plain strip holds 1 four times.
constexpr std::array<unsigned, 4> kAdd{11, 97, 203, 41};

// Red goes in the top byte and alpha in the lowest. makeTable takes the colour apart with the same
// shifts, so the two must change together.
Uint32 packed(SDL_Color c) {
  return static_cast<Uint32>(c.r) << 24 | static_cast<Uint32>(c.g) << 16 | static_cast<Uint32>(c.b) << 8 | c.a;
}

bool contains(const SDL_Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

}  // namespace

// Fills a two-row strip with the colours and reads the table from the first row. A failed SDL
// call, or a mismatch in the second row, gives a table with valid false.
BlendStack::Table BlendStack::makeTable(Uint32 format, const std::vector<Uint32>& colors) {
  Table table;
  SDL_Surface* strip = SDL_CreateRGBSurfaceWithFormat(0, 256, 2, 32, format);
  if (!strip) return table;
  auto* plain = static_cast<std::uint8_t*>(strip->pixels);
  auto* shuffled = plain + strip->pitch;
  for (unsigned i = 0; i < 256; ++i)
    for (unsigned b = 0; b < 4; ++b) {
      plain[4 * i + b] = static_cast<std::uint8_t>(i);
      shuffled[4 * i + b] = static_cast<std::uint8_t>(i * kMul[b] + kAdd[b]);
    }
  // The fills overwrite the strip, so the second row's inputs are saved for the check below.
  std::vector<std::uint8_t> shuffledBefore(shuffled, shuffled + 4 * 256);
  SDL_Renderer* filler = SDL_CreateSoftwareRenderer(strip);
  bool ok = filler != nullptr;
  for (std::size_t i = 0; ok && i < colors.size(); ++i) {
    const Uint32 c = colors[i];
    ok = SDL_SetRenderDrawBlendMode(filler, SDL_BLENDMODE_BLEND) == 0 &&
         SDL_SetRenderDrawColor(filler, static_cast<Uint8>(c >> 24), static_cast<Uint8>(c >> 16),
                                static_cast<Uint8>(c >> 8), static_cast<Uint8>(c)) == 0 &&
         SDL_RenderFillRect(filler, nullptr) == 0;
  }
  if (filler) {
    // SDL queues draw commands, so they must have run before the strip is read.
    SDL_RenderFlush(filler);
    SDL_DestroyRenderer(filler);
  }
  if (ok) {
    for (unsigned i = 0; i < 256; ++i)
      for (unsigned b = 0; b < 4; ++b) table.bytes[b][i] = plain[4 * i + b];
    // Each byte of the shuffled strip must have come out as its own table says.
    for (unsigned i = 0; ok && i < 256; ++i)
      for (unsigned b = 0; b < 4; ++b) ok = ok && table.bytes[b][shuffledBefore[4 * i + b]] == shuffled[4 * i + b];
  }
  SDL_FreeSurface(strip);
  table.valid = ok;
  if (ok) {
    table.constant = true;
    for (unsigned b = 0; b < 4; ++b) {
      table.value[b] = table.bytes[b][0];
      table.constant = table.constant && std::all_of(table.bytes[b].begin(), table.bytes[b].end(),
                                                     [&](std::uint8_t v) { return v == table.value[b]; });
    }
  }
  return table;
}

const BlendStack::Table& BlendStack::tableFor(Uint32 format, const std::vector<Uint32>& colors) {
  Key key{format, colors};
  if (auto found = tables_.find(key); found != tables_.end()) return found->second;
  // A failed table is stored too, so a refused combination is not tried again until the map is
  // cleared. Inserting into a std::map moves no entry, so pointers to earlier tables stay good.
  return tables_.emplace(std::move(key), makeTable(format, colors)).first->second;
}

bool BlendStack::worthOnePass() const {
  if (fills_.size() < 2) return false;
  long long sum = 0;
  int x0 = fills_[0].rect.x, y0 = fills_[0].rect.y, x1 = x0, y1 = y0;
  for (const Fill& f : fills_) {
    sum += static_cast<long long>(f.rect.w) * f.rect.h;
    x0 = std::min(x0, f.rect.x);
    y0 = std::min(y0, f.rect.y);
    x1 = std::max(x1, f.rect.x + f.rect.w);
    y1 = std::max(y1, f.rect.y + f.rect.h);
  }
  const long long box = static_cast<long long>(x1 - x0) * (y1 - y0);
  // The fills must add up to at least one and a half times their bounding box. Two 200x200 fills
  // in the same place pass (160000 against 120000); shifted apart by 100 pixels they do not
  // (160000 against 180000).
  return sum >= kMinPixels && 2 * sum >= 3 * box;
}

bool BlendStack::blendInto(SDL_Surface& surface) {
  if (fills_.empty()) return true;
  if (!surface.format || surface.format->BytesPerPixel != 4) return false;
  const SDL_Rect whole{0, 0, surface.w, surface.h};
  // The cells between the rectangles' edges: each is covered by the same
  // rectangles all over, so one table serves it.
  xs_.clear();
  ys_.clear();
  for (const Fill& f : fills_) {
    SDL_Rect r;
    if (!SDL_IntersectRect(&f.rect, &whole, &r)) continue;
    xs_.insert(xs_.end(), {r.x, r.x + r.w});
    ys_.insert(ys_.end(), {r.y, r.y + r.h});
  }
  if (xs_.empty()) return true;
  std::sort(xs_.begin(), xs_.end());
  xs_.erase(std::unique(xs_.begin(), xs_.end()), xs_.end());
  std::sort(ys_.begin(), ys_.end());
  ys_.erase(std::unique(ys_.begin(), ys_.end()), ys_.end());

  // Every table first: a layout that cannot be done leaves the pixels alone.
  cells_.clear();
  byMask_.clear();
  // Dropped between runs only: the cells hold their tables while it lasts.
  if (tables_.size() >= kMaxTables) tables_.clear();
  for (std::size_t j = 0; j + 1 < ys_.size(); ++j)
    for (std::size_t i = 0; i + 1 < xs_.size(); ++i) {
      // Bit k stands for fills_[k]. The cell's top-left pixel answers for the whole cell, as no
      // edge runs through it.
      Uint32 mask = 0;
      for (std::size_t k = 0; k < fills_.size(); ++k)
        if (contains(fills_[k].rect, xs_[i], ys_[j])) mask |= 1u << k;
      if (mask == 0) continue;
      auto known = std::find_if(byMask_.begin(), byMask_.end(), [&](const auto& m) { return m.first == mask; });
      if (known == byMask_.end()) {
        // Colours go in by rising k, which is the drawing order; the same colours in another order
        // can blend to other bytes.
        colors_.clear();
        for (std::size_t k = 0; k < fills_.size(); ++k)
          if (mask & (1u << k)) colors_.push_back(packed(fills_[k].color));
        const Table& t = tableFor(surface.format->format, colors_);
        if (!t.valid) return false;
        known = byMask_.insert(byMask_.end(), {mask, &t});
      }
      cells_.push_back({xs_[i], xs_[i + 1], ys_[j], ys_[j + 1], known->second});
    }

  if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) return false;
  for (const Cell& c : cells_) {
    const Table& t = *c.table;
    for (int y = c.y0; y < c.y1; ++y) {
      std::uint8_t* p = static_cast<std::uint8_t*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch +
                        static_cast<std::ptrdiff_t>(c.x0) * 4;
      std::uint8_t* const end = p + static_cast<std::ptrdiff_t>(c.x1 - c.x0) * 4;
      if (t.constant) {
        for (; p != end; p += 4) std::memcpy(p, t.value.data(), 4);
      } else {
        for (; p != end; p += 4) {
          p[0] = t.bytes[0][p[0]];
          p[1] = t.bytes[1][p[1]];
          p[2] = t.bytes[2][p[2]];
          p[3] = t.bytes[3][p[3]];
        }
      }
    }
  }
  if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
  return true;
}

}  // namespace engine::render
