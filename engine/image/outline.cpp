#include "engine/image/outline.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace engine::image {
namespace {

// A side of an opaque cell that borders a clear one, directed so that the
// cell lies on its right-hand side as drawn (y down): rings run clockwise.
struct Side {
  int from = 0, to = 0;  // lattice corners
  int cell = 0;
};

double ringArea(const Outline& ring) {
  double twice = 0;
  for (std::size_t i = 0, n = ring.size(); i < n; ++i) {
    const Point& a = ring[i];
    const Point& b = ring[(i + 1) % n];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return twice / 2;
}

// Drops the corners where the ring goes straight on.
Outline withoutStraightCorners(const Outline& ring) {
  Outline out;
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point& a = ring[(i + n - 1) % n];
    const Point& b = ring[i];
    const Point& c = ring[(i + 1) % n];
    const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    if (cross != 0) out.push_back(b);
  }
  return out;
}

}  // namespace

std::vector<Outline> traceOutlines(const RgbaView& picture, TexelRect rect, int coarseness,
                                   std::uint8_t alphaThreshold) {
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0 || rect.width <= 0 || rect.height <= 0) return {};
  const int c = std::max(1, coarseness);
  const int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
  const int x1 = std::min(picture.width, rect.x + rect.width), y1 = std::min(picture.height, rect.y + rect.height);
  if (x1 <= x0 || y1 <= y0) return {};
  // Cells count from the rect's own corner; texels outside the picture are clear.
  const int spanW = x1 - rect.x, spanH = y1 - rect.y;
  const int cols = (spanW + c - 1) / c, rows = (spanH + c - 1) / c;
  std::vector<std::uint8_t> opaque(static_cast<std::size_t>(cols) * rows, 0);
  for (int ty = y0; ty < y1; ++ty) {
    const std::uint8_t* row = picture.pixels + static_cast<std::ptrdiff_t>(ty) * picture.stride;
    std::uint8_t* cellRow = opaque.data() + static_cast<std::size_t>((ty - rect.y) / c) * cols;
    for (int tx = x0; tx < x1; ++tx)
      if (row[tx * 4 + 3] > alphaThreshold) cellRow[(tx - rect.x) / c] = 1;
  }
  auto filled = [&](int cx, int cy) {
    return cx >= 0 && cy >= 0 && cx < cols && cy < rows && opaque[static_cast<std::size_t>(cy) * cols + cx];
  };

  // Every border side, and the (at most two) sides leaving each corner.
  const int stride = cols + 1;
  auto corner = [stride](int vx, int vy) { return vy * stride + vx; };
  std::vector<Side> sides;
  std::vector<std::array<int, 2>> leaving(static_cast<std::size_t>(stride) * (rows + 1), {-1, -1});
  auto add = [&](int from, int to, int cell) {
    auto& slots = leaving[static_cast<std::size_t>(from)];
    slots[slots[0] < 0 ? 0 : 1] = static_cast<int>(sides.size());
    sides.push_back({from, to, cell});
  };
  for (int cy = 0; cy < rows; ++cy)
    for (int cx = 0; cx < cols; ++cx) {
      if (!filled(cx, cy)) continue;
      const int cell = cy * cols + cx;
      if (!filled(cx, cy - 1)) add(corner(cx, cy), corner(cx + 1, cy), cell);
      if (!filled(cx + 1, cy)) add(corner(cx + 1, cy), corner(cx + 1, cy + 1), cell);
      if (!filled(cx, cy + 1)) add(corner(cx + 1, cy + 1), corner(cx, cy + 1), cell);
      if (!filled(cx - 1, cy)) add(corner(cx, cy + 1), corner(cx, cy), cell);
    }

  // The side that follows `s`: at a corner where two cells touch only there,
  // the one of the same cell, which keeps such cells apart.
  auto next = [&](int s) {
    const auto& slots = leaving[static_cast<std::size_t>(sides[static_cast<std::size_t>(s)].to)];
    if (slots[1] >= 0 && sides[static_cast<std::size_t>(slots[1])].cell == sides[static_cast<std::size_t>(s)].cell)
      return slots[1];
    return slots[0];
  };

  std::vector<Outline> outlines;
  std::vector<std::uint8_t> walked(sides.size(), 0);
  for (std::size_t first = 0; first < sides.size(); ++first) {
    if (walked[first]) continue;
    Outline ring;
    int s = static_cast<int>(first);
    while (s >= 0 && !walked[static_cast<std::size_t>(s)]) {
      walked[static_cast<std::size_t>(s)] = 1;
      const int v = sides[static_cast<std::size_t>(s)].from;
      ring.push_back({static_cast<float>(std::min((v % stride) * c, spanW)),
                      static_cast<float>(std::min((v / stride) * c, spanH))});
      s = next(s);
    }
    // Clockwise rings are patches; anticlockwise ones are the gaps they enclose.
    if (ringArea(ring) <= 0) continue;
    outlines.push_back(withoutStraightCorners(ring));
  }
  std::stable_sort(outlines.begin(), outlines.end(),
                   [](const Outline& a, const Outline& b) { return ringArea(a) > ringArea(b); });
  return outlines;
}

}  // namespace engine::image
