// Ear clipping for simple polygons (concave allowed). O(n^2) per ear is fine
// for the few dozen vertices the game's outlines have.
#include <cmath>
#include <vector>

#include "engine/display/shapes.h"

namespace engine {
namespace {
double cross(const Point& o, const Point& a, const Point& b) {
  return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
         (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

double signedArea(const std::vector<Point>& poly) {
  double area = 0;
  for (std::size_t i = 0, n = poly.size(); i < n; ++i) {
    const Point& a = poly[i];
    const Point& b = poly[(i + 1) % n];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return area / 2;
}

// p inside or on triangle abc, which winds positively.
bool inTriangle(const Point& p, const Point& a, const Point& b, const Point& c) {
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}
}  // namespace

std::vector<int> triangulate(const std::vector<Point>& polygon) {
  std::vector<int> out;
  const int n = static_cast<int>(polygon.size());
  if (n < 3) return out;
  const double area = signedArea(polygon);
  if (std::fabs(area) < 1e-9) return out;

  // Work on indices in positive winding so that a convex corner has cross > 0.
  std::vector<int> ring(n);
  for (int i = 0; i < n; ++i) ring[i] = area > 0 ? i : n - 1 - i;

  int guard = 0;
  while (ring.size() > 3 && guard < 4 * n * n) {
    bool clipped = false;
    const int m = static_cast<int>(ring.size());
    for (int i = 0; i < m; ++i) {
      ++guard;
      const int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
      const Point &a = polygon[ia], &b = polygon[ib], &c = polygon[ic];
      const double turn = cross(a, b, c);
      if (std::fabs(turn) < 1e-12) {
        // A straight (or doubled-back) corner adds no area: drop the vertex.
        ring.erase(ring.begin() + i);
        clipped = true;
        break;
      }
      if (turn < 0) continue;  // reflex corner
      bool empty = true;
      for (int j = 0; j < m && empty; ++j) {
        const int iv = ring[j];
        if (iv == ia || iv == ib || iv == ic) continue;
        const Point& v = polygon[iv];
        // A vertex sitting exactly on a corner (a duplicate point) does not block.
        if ((v.x == a.x && v.y == a.y) || (v.x == b.x && v.y == b.y) || (v.x == c.x && v.y == c.y)) continue;
        if (inTriangle(v, a, b, c)) empty = false;
      }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      ring.erase(ring.begin() + i);
      clipped = true;
      break;
    }
    if (!clipped) {
      // Not a simple polygon (it crosses itself): fan the rest rather than
      // loop forever; the fill may be imperfect but it never fails.
      for (std::size_t k = 1; k + 1 < ring.size(); ++k) out.insert(out.end(), {ring[0], ring[k], ring[k + 1]});
      return out;
    }
  }
  if (ring.size() == 3 && std::fabs(cross(polygon[ring[0]], polygon[ring[1]], polygon[ring[2]])) >= 1e-12)
    out.insert(out.end(), {ring[0], ring[1], ring[2]});
  return out;
}

}  // namespace engine
