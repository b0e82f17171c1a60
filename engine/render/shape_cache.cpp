#include "engine/render/shape_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/gradient_fill.h"

namespace engine::render {
namespace {
constexpr std::uint64_t kKeepFrames = 90;
constexpr std::size_t kMaxEntries = 16;
// Pixels kept as pictures at most (about five screens of the content's size):
// a shape that moves now and then leaves a picture at each place it rested.
constexpr std::size_t kMaxPixels = 5 * 640 * 1152;
// Around the target, the pixels of a larger shape kept beyond its edges.
constexpr int kMargin = 128;

// The software filler places a vertex at the whole pixel its position
// truncates to, so vertices that truncate alike fill the same pixels: a shape
// drifting by fractions of a pixel (a camera easing to rest) is still found.
int wholePixel(float v) { return static_cast<int>(v); }
bool allOpaque(const SDL_Surface* surface) {
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < surface->w; ++x)
      if (row[4 * x + 3] != 255) return false;  // RGBA32: alpha is the fourth byte
  }
  return true;
}
}  // namespace

ShapeCache::~ShapeCache() {
  for (Entry& e : entries_) SDL_DestroyTexture(e.texture);
}

ShapeCache::Entry* ShapeCache::find(const SDL_Vertex* vertices, int count, const int* indices, int indexCount,
                                    const SDL_Rect& shown, SDL_Point& offset) {
  for (Entry& e : entries_) {
    if (e.vertices.size() != static_cast<std::size_t>(count) || e.indices.size() != static_cast<std::size_t>(indexCount))
      continue;
    // The same shape moved by whole pixels: every vertex by the same amount.
    const int dx = wholePixel(vertices[0].position.x) - wholePixel(e.vertices[0].position.x);
    const int dy = wholePixel(vertices[0].position.y) - wholePixel(e.vertices[0].position.y);
    bool same = true;
    for (int i = 0; same && i < count; ++i) {
      const SDL_Vertex &a = e.vertices[static_cast<std::size_t>(i)], &b = vertices[i];
      same = wholePixel(b.position.x) - wholePixel(a.position.x) == dx &&
             wholePixel(b.position.y) - wholePixel(a.position.y) == dy && a.color.r == b.color.r &&
             a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a;
    }
    if (!same || !std::equal(e.indices.begin(), e.indices.end(), indices)) continue;
    // Its picture, moved as the shape has, must hold all that shows now.
    const SDL_Rect moved{e.place.x + dx, e.place.y + dy, e.place.w, e.place.h};
    if (shown.x < moved.x || shown.y < moved.y || shown.x + shown.w > moved.x + moved.w ||
        shown.y + shown.h > moved.y + moved.h)
      continue;
    offset = {dx, dy};
    return &e;
  }
  return nullptr;
}

bool ShapeCache::draw(const SDL_Vertex* vertices, int count, const int* indices, int indexCount, int targetW,
                      int targetH) {
  if (count < 3 || indexCount < 3) return false;
  float x0 = vertices[0].position.x, y0 = vertices[0].position.y, x1 = x0, y1 = y0;
  for (int i = 0; i < count; ++i) {
    if (vertices[i].color.a != 255) return false;  // blends with what lies below: filled in place
    x0 = std::min(x0, vertices[i].position.x);
    y0 = std::min(y0, vertices[i].position.y);
    x1 = std::max(x1, vertices[i].position.x);
    y1 = std::max(y1, vertices[i].position.y);
  }
  for (int i = 0; i < indexCount; ++i)
    if (indices[i] < 0 || indices[i] >= count) return false;
  // Its box in whole pixels, and what of it lies on the target.
  if (!(x0 > -1e6f && y0 > -1e6f && x1 < 1e6f && y1 < 1e6f)) return false;
  const int boxLeft = static_cast<int>(std::floor(x0)) - 1, boxTop = static_cast<int>(std::floor(y0)) - 1;
  const int boxRight = static_cast<int>(std::ceil(x1)) + 1, boxBottom = static_cast<int>(std::ceil(y1)) + 1;
  const int left = std::max(0, boxLeft), top = std::max(0, boxTop);
  const int right = std::min(targetW, boxRight), bottom = std::min(targetH, boxBottom);
  if (right <= left || bottom <= top) return true;  // nothing of it shows
  if ((right - left) * (bottom - top) < kMinArea) return false;
  const SDL_Rect shown{left, top, right - left, bottom - top};

  // A shape is kept from its second frame on, in the same place or moved by
  // whole pixels: one that changes every frame is filled in place and costs
  // nothing more.
  SDL_Point offset{};
  Entry* entry = find(vertices, count, indices, indexCount, shown, offset);
  if (!entry) {
    if (entries_.size() >= kMaxEntries) dropLeastRecent();
    if (entries_.size() < kMaxEntries) {
      Entry seen;
      seen.vertices.assign(vertices, vertices + count);
      seen.indices.assign(indices, indices + indexCount);
      // A shape larger than the target is kept with a margin around the
      // target, so that it can move a little and still be copied.
      const int l = std::max(boxLeft, -kMargin), t = std::max(boxTop, -kMargin);
      const int r = std::min(boxRight, targetW + kMargin), b = std::min(boxBottom, targetH + kMargin);
      seen.place = {l, t, r - l, b - t};
      seen.lastUsed = frame_;
      entries_.push_back(std::move(seen));
    }
    return false;
  }
  entry->lastUsed = frame_;
  if (!entry->texture) {
    makeRoomFor(static_cast<std::size_t>(entry->place.w) * static_cast<std::size_t>(entry->place.h));
    // Others may have gone (not this one: it was drawn this frame).
    entry = find(vertices, count, indices, indexCount, shown, offset);
    if (!entry || !fill(*entry)) return false;
  }
  const SDL_Rect from{shown.x - entry->place.x - offset.x, shown.y - entry->place.y - offset.y, shown.w, shown.h};
  SDL_RenderCopy(target_, entry->texture, &from, &shown);
  return true;
}

bool ShapeCache::fill(Entry& entry) {
  const SDL_Rect& place = entry.place;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, place.w, place.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  // At the whole pixels the filler would use in place, moved by whole
  // pixels, so every pixel is covered (and coloured) as it would be there.
  std::vector<SDL_Vertex> moved = entry.vertices;
  for (SDL_Vertex& v : moved) {
    v.position.x = static_cast<float>(wholePixel(v.position.x) - place.x);
    v.position.y = static_cast<float>(wholePixel(v.position.y) - place.y);
  }
  const int count = static_cast<int>(moved.size()), indexCount = static_cast<int>(entry.indices.size());
  // A backdrop's gradient goes row by row, with the filler's bytes.
  bool ok = fillRowGradient(*surface, {0, 0, place.w, place.h}, moved.data(), count, entry.indices.data(), indexCount);
  if (!ok) {
    SDL_Renderer* filler = SDL_CreateSoftwareRenderer(surface);
    ok = filler != nullptr;
    if (ok) {
      SDL_SetRenderDrawBlendMode(filler, SDL_BLENDMODE_BLEND);
      ok = SDL_RenderGeometry(filler, nullptr, moved.data(), count, entry.indices.data(), indexCount) == 0;
      SDL_RenderFlush(filler);
      SDL_DestroyRenderer(filler);
    }
  }
  if (ok) {
    entry.texture = SDL_CreateTextureFromSurface(target_, surface);
    ok = entry.texture != nullptr;
    // A shape that covers every pixel of its box (a rectangle) replaces what
    // lies below: a plain copy, which costs far less than blending.
    if (ok) SDL_SetTextureBlendMode(entry.texture, allOpaque(surface) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  }
  SDL_FreeSurface(surface);
  return ok;
}

std::size_t ShapeCache::keptPixels() const {
  std::size_t pixels = 0;
  for (const Entry& e : entries_)
    if (e.texture) pixels += static_cast<std::size_t>(e.place.w) * static_cast<std::size_t>(e.place.h);
  return pixels;
}

bool ShapeCache::dropLeastRecent() {
  // Never one drawn this frame: its picture is still to be shown.
  auto oldest = entries_.end();
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->lastUsed != frame_ && (oldest == entries_.end() || it->lastUsed < oldest->lastUsed)) oldest = it;
  if (oldest == entries_.end()) return false;
  if (oldest->texture) SDL_DestroyTexture(oldest->texture);
  entries_.erase(oldest);
  return true;
}

void ShapeCache::makeRoomFor(std::size_t pixels) {
  while (keptPixels() + pixels > kMaxPixels && dropLeastRecent()) {
  }
}

void ShapeCache::endFrame() {
  ++frame_;
  std::erase_if(entries_, [&](const Entry& e) {
    // Seen once and not again this frame, or not drawn for a while.
    const bool gone = e.texture ? frame_ - e.lastUsed > kKeepFrames : e.lastUsed + 1 < frame_;
    if (!gone) return false;
    if (e.texture) SDL_DestroyTexture(e.texture);
    return true;
  });
}

}  // namespace engine::render
