#include "engine/render/gradient_fill.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <memory>

namespace engine::render {
namespace {

// The filler places a vertex at the whole pixel its position truncates to.
int wholePixel(float v) { return static_cast<int>(v); }

bool sameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// The four corners filled by the filler into a w x h surface of `format`
// (cleared to zero) whose top-left is at (left, top) on the target.
SurfacePtr fillPart(const SDL_Vertex* vertices, int left, int top, int w, int h, Uint32 format) {
  SurfacePtr part(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format), SDL_FreeSurface);
  if (!part) return part;
  SDL_Renderer* filler = SDL_CreateSoftwareRenderer(part.get());
  if (!filler) return SurfacePtr(nullptr, SDL_FreeSurface);
  SDL_Vertex moved[4];
  for (int i = 0; i < 4; ++i) {
    moved[i] = vertices[i];
    moved[i].position.x = static_cast<float>(wholePixel(vertices[i].position.x) - left);
    moved[i].position.y = static_cast<float>(wholePixel(vertices[i].position.y) - top);
  }
  static const int kFan[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetRenderDrawBlendMode(filler, SDL_BLENDMODE_BLEND);
  const bool ok = SDL_RenderGeometry(filler, nullptr, moved, 4, kFan, 6) == 0;
  SDL_RenderFlush(filler);
  SDL_DestroyRenderer(filler);
  if (!ok) return SurfacePtr(nullptr, SDL_FreeSurface);
  return part;
}

Uint32 pixelAt(const SDL_Surface& s, int x, int y) {
  Uint32 p = 0;
  std::memcpy(&p, static_cast<const std::uint8_t*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch + 4 * x, 4);
  return p;
}

// RGBA32 keeps alpha in the fourth byte: what the filler covered is opaque.
bool covered(const SDL_Surface& rgba, int x, int y) {
  return static_cast<const std::uint8_t*>(rgba.pixels)[static_cast<std::ptrdiff_t>(y) * rgba.pitch + 4 * x + 3] == 255;
}

}  // namespace

bool isRowGradientRect(const SDL_Vertex* v, int count, const int* indices, int indexCount) {
  static const int kFan[6] = {0, 1, 2, 0, 2, 3};
  if (count != 4 || indexCount != 6 || !std::equal(kFan, kFan + 6, indices)) return false;
  for (int i = 0; i < 4; ++i) {
    if (v[i].color.a != 255) return false;
    if (!(v[i].position.x > -1e6f && v[i].position.x < 1e6f && v[i].position.y > -1e6f && v[i].position.y < 1e6f))
      return false;
  }
  // Top-left, top-right, bottom-right, bottom-left, unturned; one colour along
  // the top edge and another along the bottom.
  const int x0 = wholePixel(v[0].position.x), x1 = wholePixel(v[1].position.x);
  const int y0 = wholePixel(v[0].position.y), y1 = wholePixel(v[2].position.y);
  if (wholePixel(v[3].position.x) != x0 || wholePixel(v[2].position.x) != x1 || wholePixel(v[1].position.y) != y0 ||
      wholePixel(v[3].position.y) != y1)
    return false;
  if (!sameColor(v[0].color, v[1].color) || !sameColor(v[2].color, v[3].color)) return false;
  // One colour all over takes another path through the filler, which covers
  // pixels by other rules.
  if (sameColor(v[0].color, v[2].color)) return false;
  const long long w = std::abs(static_cast<long long>(x1) - x0), h = std::abs(static_cast<long long>(y1) - y0);
  return w * h >= kMinGradientArea;
}

bool fillRowGradient(SDL_Surface& target, const SDL_Rect& area, const SDL_Vertex* v, int count, const int* indices,
                     int indexCount) {
  if (!isRowGradientRect(v, count, indices, indexCount)) return false;
  if (!target.format || target.format->BytesPerPixel != 4 || SDL_MUSTLOCK(&target)) return false;
  const int y0 = wholePixel(v[0].position.y), y1 = wholePixel(v[2].position.y);
  SDL_Rect clip;
  const SDL_Rect whole{0, 0, target.w, target.h};
  if (!SDL_IntersectRect(&area, &whole, &clip)) return true;  // nothing can show
  const int top = std::max(std::min(y0, y1), clip.y), bottom = std::min(std::max(y0, y1), clip.y + clip.h);
  if (bottom - top < 2) return false;  // too thin to be worth it: the filler does it

  // Which columns one row inside it covers: a single run, as for any
  // rectangle.
  const int probeRow = top + (bottom - top) / 2;
  SurfacePtr row = fillPart(v, clip.x, probeRow, clip.w, 1, SDL_PIXELFORMAT_RGBA32);
  if (!row) return false;
  int first = -1, last = -1;
  for (int x = 0; x < clip.w; ++x) {
    if (!covered(*row, x, 0)) continue;
    if (first < 0) first = x;
    else if (last != x - 1) return false;
    last = x;
  }
  if (first < 0) return false;
  // One column: which rows it covers, and their colours in the target's
  // format as the filler writes them (an opaque fill does not read below).
  const int columnX = clip.x + first;
  SurfacePtr rows = fillPart(v, columnX, clip.y, 1, clip.h, SDL_PIXELFORMAT_RGBA32);
  SurfacePtr colors = fillPart(v, columnX, clip.y, 1, clip.h, target.format->format);
  if (!rows || !colors) return false;
  auto* pixels = static_cast<std::uint8_t*>(target.pixels);
  const int from = clip.x + first, width = last - first + 1;
  for (int y = 0; y < clip.h; ++y) {
    if (!covered(*rows, 0, y)) continue;
    const Uint32 color = pixelAt(*colors, 0, y);
    auto* line = reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(clip.y + y) * target.pitch) + from;
    std::fill(line, line + width, color);
  }
  return true;
}

}  // namespace engine::render
